#pragma once
// The gameplay settings asset ("GameplaySettings"): characters, vehicle upgrades with their
// prices, and vehicle skins. Read-only at run time. Models are template names, icons sprite
// names.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class JsonReader;
}

namespace kestrel {

// One playable character, in unlock order.
struct characterProgression {
    std::string characterPrefab;  // racer model template; its root carries the model component
    std::string charIcon;         // picture on the character unlock page
    // Passed levels (profile mainLevel) from which the character may be played.
    int32_t openLevel = 0;

    void Read(eng::JsonReader& r);
};

// Shape shared by the three vehicles' upgrade rows; row i is upgrade level i.
struct vehicleUpgradeRow {
    std::string upgradeModel;     // the part of the vehicle model that shows the upgrade
    float speedMultiplier = 1.f;  // factor on the player's speed in that mode

    void Read(eng::JsonReader& r);
};
struct bikeUpgradesSerialize : vehicleUpgradeRow {};
struct surfUpgradesSerialize : vehicleUpgradeRow {};
struct gliderUpgradesSerialize : vehicleUpgradeRow {};

// Shape shared by the three vehicles' skin rows; row i is skin number i.
struct vehicleSkinRow {
    std::string skinModel;  // vehicle body template for that skin
    std::string skinIcon;   // icon in the skins panel and on the chest page

    void Read(eng::JsonReader& r);
};
struct bikeSkinsSerialize : vehicleSkinRow {};
struct surfSkinsSerialize : vehicleSkinRow {};
struct gliderSkinsSerialize : vehicleSkinRow {};

struct gameplaySettingsSO {
    std::vector<kestrel::characterProgression> characterProgression;

    std::vector<bikeUpgradesSerialize> bikeUpgrades;
    int32_t bikeBasePrice = 0;
    float bikePriceCoef = 1.f;
    // Every this-many upgrade levels the upgrade is offered for a rewarded video; 0 never.
    int32_t bikeRewardPriceCycle = 0;
    std::vector<bikeSkinsSerialize> bikeSkins;

    std::vector<surfUpgradesSerialize> surfUpgrades;
    int32_t surfBasePrice = 0;
    float surfPriceCoef = 1.f;
    int32_t surfRewardPriceCycle = 0;
    std::vector<surfSkinsSerialize> surfSkins;

    std::vector<gliderUpgradesSerialize> gliderUpgrades;
    int32_t gliderBasePrice = 0;
    float gliderPriceCoef = 1.f;
    int32_t gliderRewardPriceCycle = 0;
    std::vector<gliderSkinsSerialize> gliderSkins;

    void Read(eng::JsonReader& r);
};

}  // namespace kestrel
