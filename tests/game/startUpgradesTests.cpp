// The upgrade shop: the price rule with halves to even, ad cycles, the offer each button
// makes, and buying through the start page's cards with the racer showing the new vehicle.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelPagesFixture.h"
#include "racers/hero.h"
#include "racers/heroStateBaseSO.h"
#include "scenes/racerTemplates.h"
#include "scriptedAds.h"
#include "ui/noMoneyUI.h"
#include "ui/startPageUI.h"
#include "ui/startUpgradesUI.h"
#include "vehicles/myBike.h"

namespace {

using kestrel::startUpgradesUI;
using Offer = startUpgradesUI::Offer;

// A half goes to the even neighbour: 1 x 2.5 gives 2 and 1 x 3.5 gives 4, where plain rounding up
// would give 3 and 4. 100 x 1.5^3 is 337.5 and gives 338 under both rules, so the rows with 0.5,
// 2.5, 4.5 and 16.5 are the ones that tell them apart. The last row is 1000 x 10^20, far beyond 32
// bits, and must stop at the largest int32_t rather than wrap.
TEST(UpgradePrice, IsTheFactorToTheLevelTimesTheBaseWithHalvesToEven) {
    struct Case {
        int32_t base;
        float factor;
        int32_t level;
        int32_t price;
    };
    for (const Case& c : {
             Case{100, 1.5f, 3, 338},  // 337.5
             Case{100, 1.5f, 1, 150},
             Case{100, 1.5f, 2, 225},
             Case{1, 0.5f, 1, 0},  // 0.5
             Case{1, 1.5f, 1, 2},
             Case{1, 2.5f, 1, 2},
             Case{1, 3.5f, 1, 4},
             Case{3, 1.5f, 1, 4},    // 4.5
             Case{5, 1.5f, 1, 8},    // 7.5
             Case{11, 1.5f, 1, 16},  // 16.5
             Case{7, 1.f, 40, 7},
             Case{1000, 10.f, 20, std::numeric_limits<int32_t>::max()},
         })
        EXPECT_EQ(startUpgradesUI::Price(c.base, c.factor, c.level), c.price)
            << c.base << " x " << c.factor << "^" << c.level;
}

// With a cycle of 3 the result is 0 at levels 3, 6, 9 and 12, and the others only have to differ
// from 0. A cycle of 1 marks all twelve levels. A cycle of 0 has no remainder to take, so it gets
// the value kNoCycle instead.
TEST(UpgradePrice, AdCyclesMarkEveryCycleThLevelAndZeroMarksNone) {
    for (int32_t level = 1; level <= 12; ++level) {
        EXPECT_EQ(startUpgradesUI::Modul(level, 0), startUpgradesUI::kNoCycle) << level;
        EXPECT_EQ(startUpgradesUI::Modul(level, 1), 0.f) << level;
        EXPECT_EQ(startUpgradesUI::Modul(level, 3) == 0.f, level % 3 == 0) << level;
    }
}

TEST(UpgradeOffer, FollowsTheCoinsTheCycleTheAdsStartedAndTheLevel) {
    struct Case {
        const char* what;
        bool ads;
        // The result of Modul for the level on offer: 0 marks an ad-only level, but only while ads
        // are on.
        float modul;
        int32_t coins;
        // How many ads this button has already started; one is enough to end the offer made to a
        // player short of coins.
        int32_t adsStarted;
        int32_t mainLevel;
        // The first main level at which a player short of coins is offered an ad, compared with
        // mainLevel: 1, 2 and 3 in the rows for bike, surf and glider.
        int32_t adFrom;
        Offer offer;
    };
    constexpr int32_t kPrice = 150;
    // The first flag says whether the button is usable, the second whether an ad pays for it.
    constexpr Offer kBuy{true, false}, kAd{true, true}, kGrey{false, false};
    // The rows follow the order of the decision. An ad-only level comes first and ignores coins,
    // earlier ads and the main level: 9999 coins still get the ad. Next, coins at or above 150
    // buy. Only a player who is short gets to the last question, where an ad is offered if none
    // was started and the main level has reached adFrom; otherwise the button is grey. With ads
    // off, coins alone decide, so 149 is grey even though the cycle marks nothing.
    for (const Case& c : {
             Case{"ad-only level", true, 0.f, 9999, 0, 0, 1, kAd},
             Case{"ad-only level after an ad", true, 0.f, 0, 1, 0, 3, kAd},
             Case{"coins exactly the price", true, 1.f, kPrice, 0, 5, 1, kBuy},
             Case{"short, first level, bike", true, 1.f, 0, 0, 0, 1, kGrey},
             Case{"short, bike from level 1", true, 1.f, 0, 0, 1, 1, kAd},
             Case{"short, surf not at level 1", true, 1.f, 0, 0, 1, 2, kGrey},
             Case{"short, surf from level 2", true, 1.f, 0, 0, 2, 2, kAd},
             Case{"short, glider not at level 2", true, 2.f, 0, 0, 2, 3, kGrey},
             Case{"short, glider from level 3", true, 2.f, 0, 0, 3, 3, kAd},
             Case{"short after one ad", true, 1.f, 0, 1, 9, 1, kGrey},
             Case{"enough after an ad", true, 1.f, kPrice, 1, 9, 1, kBuy},
             Case{"no ads: ad-only level is bought", false, 0.f, kPrice, 0, 9, 1, kBuy},
             Case{"no ads: short", false, kestrel::startUpgradesUI::kNoCycle, kPrice - 1, 0, 9, 1,
                  kGrey},
         })
        EXPECT_EQ(startUpgradesUI::DecideOffer(c.ads, c.modul, c.coins, kPrice, c.adsStarted,
                                               c.mainLevel, c.adFrom),
                  c.offer)
            << c.what;
}

class UpgradeShop : public levelPagesTest {
  protected:
    // The profile is edited and saved as text before the level starts, because the pages read it
    // on the way up. The ads are created before the level and made ready after it. The upgrade
    // levels are the ones owned, so the shop offers the next one: bikeUpgradeLevel 2 shows level
    // 3.
    void StartWith(int money, int bikeUpgradeLevel = 0, int mainLevel = 0, bool withAds = false) {
        auto save = nlohmann::ordered_json::parse(kestrel::sceneCatalog::kNewPlayerProfile);
        save["money"] = money;
        save["bikeUpgradeLevel"] = bikeUpgradeLevel;
        save["mainLevel"] = mainLevel;
        if (withAds) ads.Create();
        StartLevel(save.dump());
        if (withAds) ads.Ready();
        shop = ui->_startPageUi->_startUpgrades.get();
        ASSERT_NE(shop, nullptr);
        // The player's racer waiting at the start, to show the vehicles on.
        eng::GameObject* root = eng::Templates::Instantiate(kestrel::racerTemplates::kPlayer);
        // The game manager is given the racer before Init, and a frame runs after it, so a
        // purchase has a set-up racer on which to show the vehicle.
        game->_hero = root->GetComponentInChildren<kestrel::hero>();
        game->_hero->Init();
        Frame();
    }
    // Notice objects are counted, not a flag, so two taps that each show one can be told from a
    // single notice that stayed up.
    int Notices() {
        std::vector<kestrel::noMoneyUI*> notices;
        ui->transform().gameObject().GetComponentsInChildren(notices, true);
        return static_cast<int>(notices.size());
    }
    // The game's settings, also before the level starts.
    static const kestrel::gameplaySettingsSO& Settings() {
        return *eng::Assets::Load<kestrel::gameplaySettingsSO>("GameplaySettings");
    }

    // Null until StartWith has started the level and its start page exists.
    startUpgradesUI* shop = nullptr;
    // Takes part only when StartWith is called with withAds; the other tests run the shop without
    // ads.
    scriptedAds ads;
};

TEST_F(UpgradeShop, ANewPlayerSeesLevelOneAndTheFirstPricesGreyed) {
    StartWith(0);
    const auto& s = Settings();
    // The texts and icons are pointers to the live widgets, but noMoney is copied when the row is
    // built, so the rows have to be made after StartWith and before the first tap.
    struct Button {
        eng::Text* level;
        eng::Text* price;
        eng::Image* icon;
        bool noMoney;
        int32_t expected;
    };
    // Nothing is owned yet, so the cards show level 1 and the price has the factor to the power of
    // 1.
    for (const Button& b :
         {Button{shop->bikeLevelText.get(), shop->bikePriceText.get(), shop->bikeIconImage.get(),
                 shop->noMoneyBike, startUpgradesUI::Price(s.bikeBasePrice, s.bikePriceCoef, 1)},
          Button{shop->surfLevelText.get(), shop->surfPriceText.get(), shop->surfIconImage.get(),
                 shop->noMoneySurf, startUpgradesUI::Price(s.surfBasePrice, s.surfPriceCoef, 1)},
          Button{shop->gliderLevelText.get(), shop->gliderPriceText.get(),
                 shop->gliderIconImage.get(), shop->noMoneyGlider,
                 startUpgradesUI::Price(s.gliderBasePrice, s.gliderPriceCoef, 1)}}) {
        EXPECT_EQ(b.level->text(), "LEVEL 1");
        EXPECT_EQ(b.price->text(), std::to_string(b.expected) + "$");
        EXPECT_TRUE(b.noMoney);
        EXPECT_EQ(b.icon->color(), (glm::vec4{0.5f, 0.5f, 0.5f, 1.f}));
    }
    // A greyed card still takes the tap, and shows the notice instead of selling.
    TapOn("Bike Upgrade");
    // The second tap has to reach the card although the first notice is already up, and it adds a
    // notice of its own.
    TapOn("Bike Upgrade");
    EXPECT_EQ(Notices(), 2);
    EXPECT_EQ(profile->bikeUpgradeLevel, 0);
}

TEST_F(UpgradeShop, BuyingWithExactlyThePriceLeavesNothingAndShowsTheBiggerBike) {
    const auto& s = Settings();
    // Two levels are owned, so the one for sale is the third and the factor is raised to 3. The
    // price is needed before the start, since it is the player's whole money.
    const int32_t price = startUpgradesUI::Price(s.bikeBasePrice, s.bikePriceCoef, 3);
    StartWith(price, 2);
    EXPECT_EQ(shop->bikeLevelText->text(), "LEVEL 3");
    EXPECT_FALSE(shop->noMoneyBike) << "coins exactly equal to the price";
    EXPECT_EQ(shop->bikeButtonObj->GetComponent<eng::Image>()->color(), glm::vec4{1.f});
    TapOn("Bike Upgrade");
    EXPECT_EQ(profile->money, 0);
    EXPECT_EQ(profile->bikeUpgradeLevel, 3);
    EXPECT_EQ(shop->bikeLevelText->text(), "LEVEL 4");
    // The save is read back from storage, so the purchase must have been written at once and not
    // only changed in memory.
    const auto saved = nlohmann::json::parse(ReadSave());
    EXPECT_EQ(saved["bikeUpgradeLevel"], 3);
    EXPECT_EQ(saved["money"], 0);

    kestrel::hero* racer = game->_hero.get();
    ASSERT_TRUE(racer->inDemoMode);
    EXPECT_EQ(racer->myHeroState.myState, kestrel::gameplayManager::HeroLevelState::bike);
    // The purchase has put the racer on the bike in demo mode; one more frame runs before its
    // model is read.
    Frame();
    // The transport is held as a general type. The cast gives null for another vehicle, which the
    // next line turns into a failure.
    auto* bike = dynamic_cast<kestrel::myBike*>(racer->myHeroState.mySO->myTransport.get());
    ASSERT_NE(bike, nullptr);
    // The table is indexed by the level owned, so after buying the third level the model is entry
    // 3, not 2.
    EXPECT_EQ(bike->myWheels->name(), s.bikeUpgrades[3].upgradeModel);
}

TEST_F(UpgradeShop, APurchaseReevaluatesAllThreeButtonsAgainstTheCoinsLeft) {
    const auto& s = Settings();
    const int32_t bike = startUpgradesUI::Price(s.bikeBasePrice, s.bikePriceCoef, 1);
    const int32_t surf = startUpgradesUI::Price(s.surfBasePrice, s.surfPriceCoef, 1);
    const int32_t glider = startUpgradesUI::Price(s.gliderBasePrice, s.gliderPriceCoef, 1);
    // Enough for the first bike and surf upgrades; the glider's alone is dearer than the surf's.
    ASSERT_GT(glider, surf);
    // Together with the check above, this makes the settings fit the test: the glider is
    // affordable with the coins for bike and surf, but no longer once the bike is paid. With
    // invented prices of 100, 100 and 150, the player starts with 200, has 100 after the bike and
    // can't pay 150. Other settings stop the test here instead of failing further down.
    ASSERT_LE(glider, bike + surf);
    StartWith(bike + surf);
    EXPECT_FALSE(shop->noMoneyBike);
    EXPECT_FALSE(shop->noMoneySurf);
    EXPECT_FALSE(shop->noMoneyGlider);
    TapOn("Bike Upgrade");
    EXPECT_EQ(profile->money, surf);
    // The next bike level may cost more or less than the coins left, depending on the settings, so
    // the expected value is worked out. The comparison is strict because coins equal to the price
    // still buy.
    EXPECT_EQ(shop->noMoneyBike, shop->bikePrice > surf) << "the next bike level's price";
    EXPECT_FALSE(shop->noMoneySurf) << "exactly its price left";
    EXPECT_TRUE(shop->noMoneyGlider) << "no longer affordable";
    // The purchase takes the last coin, so all three cards must turn grey, the bike's and the
    // glider's included, although neither was tapped.
    TapOn("Surf Upgrade");
    EXPECT_EQ(profile->money, 0);
    EXPECT_TRUE(shop->noMoneyBike);
    EXPECT_TRUE(shop->noMoneySurf);
    EXPECT_TRUE(shop->noMoneyGlider);
}

TEST_F(UpgradeShop, DisplayStatesSwitchTintPriceAndAdBadge) {
    StartWith(0);
    // The display methods are called directly, with no coins, so what is tested is the look each
    // one sets and not the decision behind it. The card starts out grey because the player has
    // nothing.
    shop->ActivateSurfButton();
    EXPECT_FALSE(shop->noMoneySurf);
    EXPECT_EQ(shop->surfIconImage->color(), glm::vec4{1.f});
    // The badge and the price share the card: showing the ad hides the price text, and taking the
    // ad back shows it again.
    shop->ActivateSurfVideoReward();
    EXPECT_TRUE(shop->surfVideoReward);
    EXPECT_TRUE(shop->surfVideoImage->activeSelf());
    EXPECT_FALSE(shop->surfPriceText->gameObject().activeSelf());
    shop->DisactivateSurfVideoReward();
    // Only this call brings the grey flag back; the one before it undoes the badge and the hidden
    // price.
    shop->DisactivateSurfButton();
    EXPECT_FALSE(shop->surfVideoImage->activeSelf());
    EXPECT_TRUE(shop->surfPriceText->gameObject().activeSelf());
    EXPECT_TRUE(shop->noMoneySurf);
}

TEST_F(UpgradeShop, ACoinsShortAdOfferOpensAtLevelOneTwoAndThreeAndGreysAfterOneAd) {
    StartWith(0, 0, 0, true);
    // The main level to try, and which of the three buttons must offer an ad at it. With no coins
    // at all, such an offer is the only thing that keeps a button usable.
    struct Row {
        int32_t mainLevel;
        bool bike, surf, glider;
    };
    // The offers open one after another: none at 0, the bike from 1, the surf from 2, the glider
    // from 3.
    for (const Row& r : {Row{0, false, false, false}, Row{1, true, false, false},
                         Row{2, true, true, false}, Row{3, true, true, true}}) {
        profile->mainLevel = r.mainLevel;
        // The main level was changed in the profile behind the shop's back, so Init is run again
        // to decide the offers anew.
        shop->Init();
        EXPECT_EQ(shop->bikeVideoReward, r.bike) << "mainLevel " << r.mainLevel;
        EXPECT_EQ(shop->surfVideoReward, r.surf) << "mainLevel " << r.mainLevel;
        EXPECT_EQ(shop->gliderVideoReward, r.glider) << "mainLevel " << r.mainLevel;
        // An offered ad keeps the button usable; one without an offer is greyed.
        EXPECT_EQ(shop->noMoneyBike, !r.bike);
        EXPECT_EQ(shop->bikeVideoImage->activeSelf(), r.bike);
        // Badge and price change places, so exactly one of the two is visible on the card.
        EXPECT_EQ(shop->bikePriceText->gameObject().activeSelf(), !r.bike);
    }

    // The last row left the main level at 3, so all three offers are open from here on. With no ad
    // loaded, the tap must not use up the bike's single ad.
    ads.sdk.rewardedReady = false;
    TapOn("Bike Upgrade");
    EXPECT_EQ(shop->bikeVideoRewardCount, 0) << "no ad ready: the tap does nothing";
    EXPECT_TRUE(shop->bikeVideoReward);

    ads.sdk.rewardedReady = true;
    TapOn("Bike Upgrade");
    // The count rises when the ad starts, not when it is rewarded.
    EXPECT_EQ(shop->bikeVideoRewardCount, 1);
    EXPECT_EQ(profile->bikeUpgradeLevel, 0) << "nothing before the reward";
    // The ad runs to its reward, and only now is the level granted, at no cost in coins, and
    // saved.
    ads.Watch();
    EXPECT_EQ(profile->bikeUpgradeLevel, 1);
    EXPECT_EQ(profile->money, 0);
    EXPECT_EQ(nlohmann::json::parse(ReadSave())["bikeUpgradeLevel"], 1);
    EXPECT_TRUE(shop->noMoneyBike) << "one ad per button and scene";
    EXPECT_FALSE(shop->bikeVideoReward);
    EXPECT_TRUE(shop->surfVideoReward) << "the other buttons keep their offers";
    EXPECT_TRUE(game->_hero->inDemoMode);
    // A second reward arrives without a tap. The handler must be gone after its first use, or the
    // bike would rise to level 2 for nothing.
    ads.Watch();
    EXPECT_EQ(profile->bikeUpgradeLevel, 1) << "the handler took its reward once";
}

TEST_F(UpgradeShop, AnAdOnlyLevelIsGrantedByTheAdWithoutTakingCoins) {
    const int32_t coins = 10000;
    // Main level 0 is below the bike's threshold for the offer to players short of coins, so an ad
    // offered here can only come from the cycle.
    StartWith(coins, 1, 0, true);  // the bike shows level 2, the third is ad-only
    EXPECT_FALSE(shop->bikeVideoReward);
    TapOn("Bike Upgrade");
    // The first purchase is an ordinary one paid in coins. What remains is remembered, to show
    // later that the ad took nothing.
    const int32_t afterFirst = profile->money;
    EXPECT_LT(afterFirst, coins);
    EXPECT_EQ(shop->bikeLevelText->text(), "LEVEL 3");
    // The card now offers level 3, a multiple of the cycle, so the remainder is 0 and the ad
    // replaces the price whatever the player has.
    EXPECT_EQ(shop->bikeModul, 0.f);
    EXPECT_TRUE(shop->bikeVideoReward) << "even with coins enough";
    EXPECT_FALSE(shop->bikePriceText->gameObject().activeSelf());
    TapOn("Bike Upgrade");
    ads.Watch();
    EXPECT_EQ(profile->bikeUpgradeLevel, 3);
    EXPECT_EQ(profile->money, afterFirst) << "the ad paid for it";
    // Level 4 lies outside the cycle, so the ad offer is withdrawn.
    EXPECT_FALSE(shop->bikeVideoReward);
    EXPECT_EQ(shop->bikeLevelText->text(), "LEVEL 4");
}

}  // namespace
