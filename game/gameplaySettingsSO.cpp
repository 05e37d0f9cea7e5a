#include "game/gameplaySettingsSO.h"

namespace kestrel {

namespace {
// Every list is indexed by profile values, so an empty one leaves nothing to show.
template <class T>
void RequireRows(eng::JsonReader& r, std::string_view key, std::vector<T>& rows) {
    if (r.Require(key, rows) && rows.empty()) r.Warn(key, "is empty");
}

// The five fields of one vehicle, named after it ("bikeUpgrades", "bikeBasePrice"...).
template <class Upgrades, class Skins>
void ReadVehicle(eng::JsonReader& r, const std::string& vehicle, Upgrades& upgrades,
                 int32_t& basePrice, float& priceCoef, int32_t& rewardPriceCycle, Skins& skins) {
    RequireRows(r, vehicle + "Upgrades", upgrades);
    r.Require(vehicle + "BasePrice", basePrice);
    r.Require(vehicle + "PriceCoef", priceCoef);
    r.Require(vehicle + "RewardPriceCycle", rewardPriceCycle);
    RequireRows(r, vehicle + "Skins", skins);
}
}  // namespace

void characterProgression::Read(eng::JsonReader& r) {
    r.Require("characterPrefab", characterPrefab);
    r.Require("charIcon", charIcon);
    r.Require("openLevel", openLevel);
}

void vehicleUpgradeRow::Read(eng::JsonReader& r) {
    r.Require("upgradeModel", upgradeModel);
    r.Require("speedMultiplier", speedMultiplier);
}

void vehicleSkinRow::Read(eng::JsonReader& r) {
    r.Require("skinModel", skinModel);
    r.Require("skinIcon", skinIcon);
}

void gameplaySettingsSO::Read(eng::JsonReader& r) {
    RequireRows(r, "characterProgression", characterProgression);
    ReadVehicle(r, "bike", bikeUpgrades, bikeBasePrice, bikePriceCoef, bikeRewardPriceCycle,
                bikeSkins);
    ReadVehicle(r, "surf", surfUpgrades, surfBasePrice, surfPriceCoef, surfRewardPriceCycle,
                surfSkins);
    ReadVehicle(r, "glider", gliderUpgrades, gliderBasePrice, gliderPriceCoef,
                gliderRewardPriceCycle, gliderSkins);
}

}  // namespace kestrel
