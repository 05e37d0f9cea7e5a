#include "game/gameplaySettingsSO.h"

#include <cstdint>
#include <limits>

#include "engine/assets/JsonReader.h"

namespace kestrel {

namespace {
// Generous bounds; a value past them is refused and the field keeps its default.
constexpr int32_t kMaxPrice = 1000000000;
constexpr float kMaxPriceCoef = 10.f;
constexpr int32_t kMaxRewardCycle = 1000;
constexpr float kMaxSpeedMultiplier = 10.f;

template <class T>
void KeepIfOutside(bool within, T& value, T fallback) {
    if (!within) value = fallback;
}

// Every list is indexed by profile values, so an empty one leaves nothing to show, and a
// broken row keeps its place rather than handing its level to the next one.
template <class T>
void RequireRows(eng::JsonReader& r, std::string_view key, std::vector<T>& rows) {
    r.RequireEach(key, rows);
    if (r.Has(key) && rows.empty()) r.Warn(key, "is empty");
}

// The five fields of one vehicle, named after it ("bikeUpgrades", "bikeBasePrice"...).
template <class Upgrades, class Skins>
void ReadVehicle(eng::JsonReader& r, const std::string& vehicle, Upgrades& upgrades,
                 int32_t& basePrice, float& priceCoef, int32_t& rewardPriceCycle, Skins& skins) {
    RequireRows(r, vehicle + "Upgrades", upgrades);
    r.Require(vehicle + "BasePrice", basePrice);
    r.Require(vehicle + "PriceCoef", priceCoef);
    r.Require(vehicle + "RewardPriceCycle", rewardPriceCycle);
    KeepIfOutside(r.InRange(vehicle + "BasePrice", basePrice, 0, kMaxPrice), basePrice, 0);
    // Prices grow as a power of it: past this the second upgrade would cost more than exists.
    KeepIfOutside(r.AboveZero(vehicle + "PriceCoef", priceCoef, kMaxPriceCoef), priceCoef, 1.f);
    KeepIfOutside(r.InRange(vehicle + "RewardPriceCycle", rewardPriceCycle, 0, kMaxRewardCycle),
                  rewardPriceCycle, 0);
    RequireRows(r, vehicle + "Skins", skins);
}
}  // namespace

void characterProgression::Read(eng::JsonReader& r) {
    r.Require("characterPrefab", characterPrefab);
    r.Require("charIcon", charIcon);
    r.Require("openLevel", openLevel);
    KeepIfOutside(r.InRange("openLevel", openLevel, 0, std::numeric_limits<int32_t>::max()),
                  openLevel, 0);
}

void vehicleUpgradeRow::Read(eng::JsonReader& r) {
    r.Require("upgradeModel", upgradeModel);
    r.Require("speedMultiplier", speedMultiplier);
    // At 0 or below the player's vehicle would stop or run backwards.
    KeepIfOutside(r.AboveZero("speedMultiplier", speedMultiplier, kMaxSpeedMultiplier),
                  speedMultiplier, 1.f);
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
