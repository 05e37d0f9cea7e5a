#pragma once
// The vehicle upgrade shop on the start page: one button per vehicle showing its upgrade
// level and the price of the next upgrade. Prices grow geometrically with the level; every
// few levels (the vehicle's ad cycle) the upgrade is offered for a rewarded ad only, and a
// player short of coins is offered one ad-paid upgrade per vehicle and scene once far enough
// into the game. After an upgrade the racer shows the upgraded vehicle.
#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace kestrel {

class startUpgradesUI : public eng::Behaviour {
  public:
    static constexpr int kVehicles = 3;
    // The modul of a vehicle without an ad cycle.
    static constexpr float kNoCycle = 999.f;
    // From these mainLevel values a coins-short button offers an ad: bike, surf, glider.
    static constexpr std::array<int32_t, kVehicles> kNoMoneyAdFromLevel{1, 2, 3};

    eng::Ref<eng::Text> bikeLevelText;
    eng::Ref<eng::Text> bikePriceText;
    eng::Ref<eng::GameObject> bikeVideoImage;
    eng::Ref<eng::Image> bikeIconImage;
    eng::Ref<eng::GameObject> bikeButtonObj;
    eng::Ref<eng::Text> surfLevelText;
    eng::Ref<eng::Text> surfPriceText;
    eng::Ref<eng::GameObject> surfVideoImage;
    eng::Ref<eng::Image> surfIconImage;
    eng::Ref<eng::GameObject> surfButtonObj;
    eng::Ref<eng::Text> gliderLevelText;
    eng::Ref<eng::Text> gliderPriceText;
    eng::Ref<eng::GameObject> gliderVideoImage;
    eng::Ref<eng::Image> gliderIconImage;
    eng::Ref<eng::GameObject> gliderButtonObj;

    // The button offers the upgrade for a rewarded ad; ads started from it in this scene.
    bool bikeVideoReward = false;
    int32_t bikeVideoRewardCount = 0;
    bool surfVideoReward = false;
    int32_t surfVideoRewardCount = 0;
    bool gliderVideoReward = false;
    int32_t gliderVideoRewardCount = 0;
    // Shown level (the profile's upgrade level + 1) and the price of the next upgrade.
    int32_t bikeLevel = 0;
    int32_t bikePrice = 0;
    int32_t surfLevel = 0;
    int32_t surfPrice = 0;
    int32_t gliderLevel = 0;
    int32_t gliderPrice = 0;
    // The level modulo the ad cycle, kNoCycle without one; 0 marks an ad-only level.
    float bikeModul = 0.f;
    float surfModul = 0.f;
    float gliderModul = 0.f;
    // The button is greyed: the coins do not suffice.
    bool noMoneyBike = false;
    bool noMoneySurf = false;
    bool noMoneyGlider = false;

    // What a button offers, decided from the coins, the cycle and the ads started so far.
    struct Offer {
        bool available;
        bool adOffer;
        bool operator==(const Offer&) const = default;
    };
    static Offer DecideOffer(bool adsExist, float modul, int32_t coins, int32_t price,
                             int32_t adsStarted, int32_t mainLevel, int32_t adFromLevel);
    // factor^level × basePrice in single precision, rounded half to even; prices too large
    // for a 32-bit count stop at its largest value.
    static int32_t Price(int32_t basePrice, float factor, int32_t level);
    static float Modul(int32_t level, int32_t cycle);

    // Recomputes and redraws the three buttons.
    void Init();
    void PressBikeButton();
    void PressSurfButton();
    void PressGliderButton();
    // One upgrade; paid with the price of the last Init unless it was granted by an ad.
    void UpgradeBike();
    void UpgradeSurf();
    void UpgradeGlider();
    void ActivateBikeButton();
    void DisactivateBikeButton();
    void ActivateBikeVideoReward();
    void DisactivateBikeVideoReward();
    void ActivateSurfButton();
    void DisactivateSurfButton();
    void ActivateSurfVideoReward();
    void DisactivateSurfVideoReward();
    void ActivateGliderButton();
    void DisactivateGliderButton();
    void ActivateGliderVideoReward();
    void DisactivateGliderVideoReward();

  private:
    struct Slots;
    static const std::array<Slots, kVehicles>& AllSlots();
    void Press(int vehicle);
    void Upgrade(int vehicle);
    void SetAvailable(int vehicle, bool available);
    void SetAdOffer(int vehicle, bool on);
};

}  // namespace kestrel
