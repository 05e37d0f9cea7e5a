/*
 * Sells vehicle upgrades for coins or for a rewarded ad, running the same code for three buttons
 * through a table of member pointers. Init derives level, price and offer from the profile and
 * stores them in the fields that Press later reads. Press then starts an ad, shows the no-money
 * notice or upgrades at once. An ad reward comes back through the vehicle's own upgrade handler.
 * Upgrade ends by calling Init, so the buttons match the new level and coins.
 */
#include "ui/startUpgradesUI.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelManager.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "services/adsManager.h"
#include "ui/uiManager.h"

namespace kestrel {

namespace {
constexpr glm::vec4 kAvailable{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kUnavailable{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace

// Where one vehicle's button keeps its parts, its state and its sources.
struct startUpgradesUI::Slots {
    // These are pointers to members, not to objects: they name a field and are joined with an
    // instance at use, as in this->*s.price. One table therefore serves every instance of the
    // shop.
    eng::Ref<eng::Text> startUpgradesUI::*levelText;
    eng::Ref<eng::Text> startUpgradesUI::*priceText;
    eng::Ref<eng::GameObject> startUpgradesUI::*videoImage;
    eng::Ref<eng::Image> startUpgradesUI::*iconImage;
    eng::Ref<eng::GameObject> startUpgradesUI::*buttonObj;
    bool startUpgradesUI::*videoReward;
    int32_t startUpgradesUI::*videoRewardCount;
    int32_t startUpgradesUI::*level;
    int32_t startUpgradesUI::*price;
    float startUpgradesUI::*modul;
    bool startUpgradesUI::*noMoney;
    // A field of the profile data, reached through playerManager, which has to derive from myData
    // for this to compile.
    int32_t myData::*upgradeLevel;
    int32_t gameplaySettingsSO::*basePrice;
    float gameplaySettingsSO::*priceCoef;
    int32_t gameplaySettingsSO::*rewardPriceCycle;
    // The racer state shown as a demo after this vehicle's upgrade.
    gameplayManager::HeroLevelState mode;
    // The upgrade step as the ad's reward handler.
    void (startUpgradesUI::*upgrade)();
};

// The row number is the vehicle number: 0 bike, 1 surf, 2 glider. The wrappers at the end of the
// file and kNoMoneyAdFromLevel count the same way, so a reordering must change them together.
const std::array<startUpgradesUI::Slots, startUpgradesUI::kVehicles>& startUpgradesUI::AllSlots() {
    using U = startUpgradesUI;
    using G = gameplaySettingsSO;
    using Mode = gameplayManager::HeroLevelState;
    // Built once, on the first call. The values are matched to the fields of Slots by position;
    // several neighbours share a type, so two swapped entries would still compile and mix up, say,
    // level and price.
    static const std::array<Slots, kVehicles> slots{
        Slots{&U::bikeLevelText, &U::bikePriceText, &U::bikeVideoImage, &U::bikeIconImage,
              &U::bikeButtonObj, &U::bikeVideoReward, &U::bikeVideoRewardCount, &U::bikeLevel,
              &U::bikePrice, &U::bikeModul, &U::noMoneyBike, &myData::bikeUpgradeLevel,
              &G::bikeBasePrice, &G::bikePriceCoef, &G::bikeRewardPriceCycle, Mode::bike,
              &U::UpgradeBike},
        Slots{&U::surfLevelText, &U::surfPriceText, &U::surfVideoImage, &U::surfIconImage,
              &U::surfButtonObj, &U::surfVideoReward, &U::surfVideoRewardCount, &U::surfLevel,
              &U::surfPrice, &U::surfModul, &U::noMoneySurf, &myData::surfUpgradeLevel,
              &G::surfBasePrice, &G::surfPriceCoef, &G::surfRewardPriceCycle, Mode::surf,
              &U::UpgradeSurf},
        Slots{&U::gliderLevelText, &U::gliderPriceText, &U::gliderVideoImage, &U::gliderIconImage,
              &U::gliderButtonObj, &U::gliderVideoReward, &U::gliderVideoRewardCount,
              &U::gliderLevel, &U::gliderPrice, &U::gliderModul, &U::noMoneyGlider,
              &myData::gliderUpgradeLevel, &G::gliderBasePrice, &G::gliderPriceCoef,
              &G::gliderRewardPriceCycle, Mode::plane, &U::UpgradeGlider},
    };
    return slots;
}

// Half values go to the even neighbour: base 10, factor 1.5 and level 2 give 22.5, which becomes
// 22, while base 100 gives exactly 225.
int32_t startUpgradesUI::Price(int32_t basePrice, float factor, int32_t level) {
    const float exact = std::pow(factor, static_cast<float>(level)) * static_cast<float>(basePrice);
    // The default rounding mode sends halves to the even neighbour.
    const float rounded = std::nearbyint(exact);
    constexpr float kLargest = 2147483520.f;  // the largest float below 2^31
    // The negated test also catches NaN, which fails every ordered comparison. Converting a float
    // outside the int32_t range is undefined behaviour, so such prices stop here, before the cast.
    if (!(rounded < kLargest)) return std::numeric_limits<int32_t>::max();
    return rounded < 0.f ? 0 : static_cast<int32_t>(rounded);
}

// With a cycle of 3, levels 3 and 6 give 0 and level 7 gives 1. A cycle of 0 or less would make
// the remainder meaningless or divide by zero, so it yields kNoCycle, which DecideOffer does not
// take for an ad level.
float startUpgradesUI::Modul(int32_t level, int32_t cycle) {
    return cycle > 0 ? static_cast<float>(level % cycle) : kNoCycle;
}

// The order of the tests sets the priority: no ads at all, then an ad level, then enough coins,
// then the ad for a player short of coins. With 50 coins, price 80, no ad started and mainLevel at
// adFromLevel, the result is {true, true}; after one started ad it is {false, false}.
startUpgradesUI::Offer startUpgradesUI::DecideOffer(bool adsExist, float modul, int32_t coins,
                                                    int32_t price, int32_t adsStarted,
                                                    int32_t mainLevel, int32_t adFromLevel) {
    if (!adsExist) return {coins >= price, false};
    // An ad level ignores the coins, even when they would cover the price. Comparing floats
    // exactly works because Modul converts a whole remainder, and zero converts exactly.
    if (modul == 0.f) return {true, true};
    if (coins >= price) return {true, false};
    if (adsStarted != 0 || mainLevel < adFromLevel) return {false, false};
    return {true, true};
}

// Overwrites the stored level, price and offer of each vehicle, so it has to run again whenever
// coins, main level or upgrade levels change while the shop is in use.
void startUpgradesUI::Init() {
    const playerManager* profile = playerManager::Instance;
    const gameplaySettingsSO* settings =
        levelManager::Instance ? levelManager::Instance->_gameplaySettingsSo.get() : nullptr;
    if (!profile || !settings) {
        eng::LogWarning("upgrade shop: no profile or settings, the buttons stay as they are");
        return;
    }
    const int32_t coins = profile->money;
    const bool adsExist = adsManager::Instance != nullptr;
    for (int v = 0; v < kVehicles; ++v) {
        const Slots& s = AllSlots()[static_cast<size_t>(v)];
        // The price uses this raised level too: a profile level of 0 shows "LEVEL 1" and already
        // costs basePrice times one factor.
        const int32_t level = profile->*s.upgradeLevel + 1;
        this->*s.level = level;
        this->*s.price = Price(settings->*s.basePrice, settings->*s.priceCoef, level);
        this->*s.modul = Modul(level, settings->*s.rewardPriceCycle);
        if (auto& text = this->*s.levelText) text->SetText("LEVEL " + std::to_string(level));
        if (auto& text = this->*s.priceText) text->SetText(std::to_string(this->*s.price) + "$");
        const Offer offer =
            DecideOffer(adsExist, this->*s.modul, coins, this->*s.price, this->*s.videoRewardCount,
                        profile->mainLevel, kNoMoneyAdFromLevel[static_cast<size_t>(v)]);
        SetAvailable(v, offer.available);
        SetAdOffer(v, offer.adOffer);
    }
}

void startUpgradesUI::SetAvailable(int vehicle, bool available) {
    const Slots& s = AllSlots()[static_cast<size_t>(vehicle)];
    const glm::vec4 tint = available ? kAvailable : kUnavailable;
    // Greyed buttons stay interactive: a tap shows the not-enough-money notice.
    if (auto& button = this->*s.buttonObj)
        if (auto* image = button->GetComponent<eng::Image>()) image->SetColor(tint);
    if (auto& icon = this->*s.iconImage) icon->SetColor(tint);
    // Press relies on this flag to choose between the notice and the purchase, so it must change
    // together with the tint.
    this->*s.noMoney = !available;
}

// The ad picture and the price text exclude each other, and videoReward follows them. Press and
// Upgrade read that flag, the first to start an ad, the second to skip the payment.
void startUpgradesUI::SetAdOffer(int vehicle, bool on) {
    const Slots& s = AllSlots()[static_cast<size_t>(vehicle)];
    if (auto& video = this->*s.videoImage) video->SetActive(on);
    if (auto& price = this->*s.priceText) price->gameObject().SetActive(!on);
    this->*s.videoReward = on;
}

void startUpgradesUI::Press(int vehicle) {
    const Slots& s = AllSlots()[static_cast<size_t>(vehicle)];
    // The ad offer is tested before the coins, because an ad upgrade needs none.
    if (this->*s.videoReward) {
        adsManager* ads = adsManager::Instance;
        if (!ads || !ads->ShowRewarded()) return;
        // Subscribed only when an ad was really started, so a refused one leaves no handler
        // behind. The count rises at the start of the ad, whether or not a reward follows, and
        // from then on DecideOffer makes no further coins-short offer for this vehicle.
        ads->OnFinishWatchRewardes.Subscribe(this, s.upgrade);
        ++(this->*s.videoRewardCount);
        return;
    }
    if (this->*s.noMoney) {
        if (uiManager::Instance) uiManager::Instance->ActivateNoMoney();
        return;
    }
    Upgrade(vehicle);
}

// Reached directly after a coin tap, or as the handler of a finished ad. It does not check the
// coins itself; Press has done that through noMoney.
void startUpgradesUI::Upgrade(int vehicle) {
    const Slots& s = AllSlots()[static_cast<size_t>(vehicle)];
    // Harmless after a coin purchase; after an ad the reward is taken once.
    if (adsManager::Instance)
        adsManager::Instance->OnFinishWatchRewardes.Unsubscribe(this, s.upgrade);
    playerManager* profile = playerManager::Instance;
    if (!profile) return;
    ++(profile->*s.upgradeLevel);
    // An upgrade granted by an ad costs no coins: the button showed no price for it.
    if (this->*s.videoReward)
        profile->SaveValues();
    else
        profile->ReduceMoney(this->*s.price);
    // Must follow the payment: Init replaces both the price and the videoReward flag that the
    // payment depends on. Here it also offers the next level at once.
    Init();
    if (hero* racer = gameManager::Instance ? gameManager::Instance->_hero.get() : nullptr)
        racer->SetDemoState(racer->StateRecord(s.mode));
}

void startUpgradesUI::PressBikeButton() { Press(0); }
void startUpgradesUI::PressSurfButton() { Press(1); }
void startUpgradesUI::PressGliderButton() { Press(2); }
// These take no arguments so that the table can hold them as reward handlers. Subscribe and
// Unsubscribe get the same member pointer, which lets the subscription be found again.
void startUpgradesUI::UpgradeBike() { Upgrade(0); }
void startUpgradesUI::UpgradeSurf() { Upgrade(1); }
void startUpgradesUI::UpgradeGlider() { Upgrade(2); }
// These switches set a button by hand, without looking at coins or cycle; the next Init overrides
// them.
void startUpgradesUI::ActivateBikeButton() { SetAvailable(0, true); }
void startUpgradesUI::DisactivateBikeButton() { SetAvailable(0, false); }
void startUpgradesUI::ActivateBikeVideoReward() { SetAdOffer(0, true); }
void startUpgradesUI::DisactivateBikeVideoReward() { SetAdOffer(0, false); }
void startUpgradesUI::ActivateSurfButton() { SetAvailable(1, true); }
void startUpgradesUI::DisactivateSurfButton() { SetAvailable(1, false); }
void startUpgradesUI::ActivateSurfVideoReward() { SetAdOffer(1, true); }
void startUpgradesUI::DisactivateSurfVideoReward() { SetAdOffer(1, false); }
void startUpgradesUI::ActivateGliderButton() { SetAvailable(2, true); }
void startUpgradesUI::DisactivateGliderButton() { SetAvailable(2, false); }
void startUpgradesUI::ActivateGliderVideoReward() { SetAdOffer(2, true); }
void startUpgradesUI::DisactivateGliderVideoReward() { SetAdOffer(2, false); }

}  // namespace kestrel
