#include "game/gameplaySettingsSO.h"

namespace kestrel {

namespace {
// Every list is indexed by profile values, so an empty one leaves nothing to show.
template <class T>
void RequireRows(eng::JsonReader& r, std::string_view key, std::vector<T>& rows) {
    if (r.Require(key, rows) && rows.empty()) r.Warn(key, "is empty");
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

    RequireRows(r, "bikeUpgrades", bikeUpgrades);
    r.Require("bikeBasePrice", bikeBasePrice);
    r.Require("bikePriceCoef", bikePriceCoef);
    r.Require("bikeRewardPriceCycle", bikeRewardPriceCycle);
    RequireRows(r, "bikeSkins", bikeSkins);

    RequireRows(r, "surfUpgrades", surfUpgrades);
    r.Require("surfBasePrice", surfBasePrice);
    r.Require("surfPriceCoef", surfPriceCoef);
    r.Require("surfRewardPriceCycle", surfRewardPriceCycle);
    RequireRows(r, "surfSkins", surfSkins);

    RequireRows(r, "gliderUpgrades", gliderUpgrades);
    r.Require("gliderBasePrice", gliderBasePrice);
    r.Require("gliderPriceCoef", gliderPriceCoef);
    r.Require("gliderRewardPriceCycle", gliderRewardPriceCycle);
    RequireRows(r, "gliderSkins", gliderSkins);
}

}  // namespace kestrel
