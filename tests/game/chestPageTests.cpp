// The chest page: what the chests hold (one unowned skin when there is one, coins in
// [min, max) otherwise), opening one chest and crediting its prize, taps after that ignored,
// and the close that raises FinishChestOpen.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "levelPagesFixture.h"
#include "ui/chestOpenUI.h"
#include "ui/chestUI.h"
#include "ui/skinCellUI.h"
#include "ui/skinPanelUI.h"
#include "ui/uiManager.h"

namespace {

using kestrel::chestOpenUI;
using kestrel::chestUI;
using Reward = chestUI::RewardType;

// Starts a level scene from a save written for the test, opens the chest page on it and follows
// one prize from the draw to the profile, the save file and the skins panel. Init fills the
// chests, so it needs the profile and the panel's locked cells to be in place first. The first
// chest opened settles the page: its prize is credited at once, later presses change nothing, and
// the Next button closes the page and raises the event. Tests find chests by what they hold,
// because the draw decides where the skin lies.
class ChestPage : public levelPagesTest {
  protected:
    // The level scene of a player owning those skins (all of them: allSkins), with 100 coins,
    // and the chest page opened by the win page's way.
    void Open(bool allSkins) {
        // A fixed seed makes the chests hold the same prizes on each run.
        eng::Random::Seed(7);
        auto save = nlohmann::ordered_json::parse(kestrel::sceneCatalog::kNewPlayerProfile);
        // The two sums differ, so a prize credited to only one of them, or copied from one to the
        // other, would show.
        save["money"] = 100;
        save["allMoney"] = 400;
        if (allSkins) {
            // The counts come from the game's settings, so owning everything stays true when skins
            // are added there.
            const auto all = eng::Assets::Load<kestrel::gameplaySettingsSO>("GameplaySettings");
            save["bikeSkinAvailable"] = Numbers(all->bikeSkins.size());
            save["surfSkinAvailable"] = Numbers(all->surfSkins.size());
            save["gliderSkinAvailable"] = Numbers(all->gliderSkins.size());
        }
        StartLevel(save.dump());
        page = win->chestPageObj->GetComponent<chestOpenUI>();
        win->chestPageObj->SetActive(true);
        finished = eng::GameObject::Create("Listener")->AddComponent<raiseCounter>();
        // Subscribed before Init, so the counter also covers anything raised while the page is
        // being set up.
        page->OnFinishChestOpen.Subscribe(finished, &raiseCounter::Raised);
        page->Init();
    }
    // The skin numbers from 0 up to count - 1: a count of 3 gives 0, 1, 2, and a count of 0 an
    // empty list.
    static std::vector<int> Numbers(size_t count) {
        std::vector<int> numbers(count);
        for (size_t i = 0; i < count; ++i) numbers[i] = static_cast<int>(i);
        return numbers;
    }
    // In the page's own order and only borrowed: the pointers are good as long as the page's
    // chests exist.
    std::vector<chestUI*> Chests(Reward type) const {
        std::vector<chestUI*> found;
        for (const auto& chest : page->allChestUI)
            if (chest->myRewardType == type) found.push_back(chest.get());
        return found;
    }
    // "Chest N" of the chest, counted from 1 as the buttons are named.
    std::string ButtonOf(const chestUI* chest) const {
        // Compares the chest itself and not its contents, as several chests may hold the same sum.
        // Index 0 is "Chest 1".
        for (size_t i = 0; i < page->allChestUI.size(); ++i)
            if (page->allChestUI[i].get() == chest) return "Chest " + std::to_string(i + 1);
        return "no such chest";
    }

    chestOpenUI* page = nullptr;
    raiseCounter* finished = nullptr;
};

TEST_F(ChestPage, WithEverySkinOwnedEveryChestHoldsCoins) {
    Open(true);
    ASSERT_EQ(page->allChestUI.size(), 9u);
    EXPECT_FALSE(page->CheckForAvailableSkin());
    EXPECT_EQ(Chests(Reward::skin).size(), 0u);
    for (const chestUI* chest : Chests(Reward::coins)) {
        EXPECT_GE(chest->rewardCoins, page->minRewardCoins);
        EXPECT_LT(chest->rewardCoins, page->maxRewardCoins);
    }
}

TEST_F(ChestPage, CoinChestsHoldFromTheLowestUpToButNotTheUpperBound) {
    Open(true);
    // Open has already filled the chests from the old bounds, so the new ones count only from the
    // next Init, and values are gathered after that.
    page->minRewardCoins = 10;
    page->maxRewardCoins = 20;
    std::set<int> seen;
    // Forty rounds of nine chests make 360 draws over the ten values 10 to 19, enough for each of
    // them to turn up.
    for (int draw = 0; draw < 40; ++draw) {
        page->Init();
        for (const auto& chest : page->allChestUI) seen.insert(chest->rewardCoins);
    }
    // The set is sorted, so its first and last entries are the lowest and highest sums drawn.
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 19);
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(ChestPage, OneChestHoldsASkinThePlayerDoesNotOwnYet) {
    Open(false);
    const std::vector<chestUI*> skins = Chests(Reward::skin);
    // One skin at most, even though a new player lacks many. The other eight of the nine chests
    // hold coins.
    ASSERT_EQ(skins.size(), 1u);
    ASSERT_TRUE(skins[0]->skin);
    EXPECT_FALSE(skins[0]->skin->isAvailable) << "a locked cell of the skins panel";
    EXPECT_EQ(Chests(Reward::coins).size(), 8u);
}

TEST_F(ChestPage, TheSkinChestGivesItsSkinEquippedAndSaved) {
    Open(false);
    chestUI* chest = Chests(Reward::skin).at(0);
    // A reference to the panel's own cell, so the check after the tap sees its new state and not a
    // copy from before.
    const kestrel::skinCellUI& cell = *chest->skin;
    // Type and number are kept before the tap, to compare with the profile, the panel and the save
    // afterwards.
    const int type = static_cast<int>(cell.mySkinType);
    const int number = cell.myArrNumb;
    TapOn(ButtonOf(chest));
    EXPECT_TRUE(page->showingReward);
    EXPECT_FALSE(chest->gameObject().activeSelf()) << "the opened chest goes";
    EXPECT_FALSE(page->rewartText->gameObject().activeSelf()) << "no coins to show";
    EXPECT_EQ(*profile->EquippedSkin(type), number);
    EXPECT_TRUE(
        kestrel::playerManager::CheckHaveThisNumberInArray(*profile->SkinsAvailable(type), number));
    EXPECT_EQ(profile->money, 100) << "a skin, no coins";
    EXPECT_TRUE(cell.isAvailable) << "the skins panel shows the prize unlocked";
    const std::vector<int32_t>& stillLocked =
        kestrel::uiManager::Instance->_skinPanelUi->LockedOf(type);
    EXPECT_EQ(std::find(stillLocked.begin(), stillLocked.end(), number), stillLocked.end())
        << "the prize left the panel's locked list";
    // Parsed back from the file, which shows that the prize was saved and not only changed in
    // memory.
    const auto saved = kestrel::myData::FromJson(ReadSave(), {}, "test");
    ASSERT_TRUE(saved.has_value());
    // Both arrays are indexed by the skin type, so their order of bike, surf, glider has to match
    // its numbering.
    const std::vector<int32_t>* owned[] = {&saved->bikeSkinAvailable, &saved->surfSkinAvailable,
                                           &saved->gliderSkinAvailable};
    const int32_t equipped[] = {saved->bikeSkinLevel, saved->surfSkinLevel, saved->gliderSkinLevel};
    EXPECT_EQ(equipped[type], number);
    EXPECT_NE(std::find(owned[type]->begin(), owned[type]->end(), number), owned[type]->end());
}

TEST_F(ChestPage, ACoinChestCreditsItsCoinsAndASecondTapIsIgnored) {
    Open(false);
    const std::vector<chestUI*> coins = Chests(Reward::coins);
    chestUI* first = coins.at(0);
    chestUI* second = coins.at(1);
    // Noted before the tap, as the text, both sums and the save are all measured against it.
    const int gained = first->rewardCoins;
    Run(chestOpenUI::kOpenTime + 0.05f);
    TapOn(ButtonOf(first));
    EXPECT_EQ(page->rewartText->text(), std::to_string(gained));
    EXPECT_EQ(profile->money, 100 + gained);
    EXPECT_EQ(profile->allMoney, 400 + gained);
    EXPECT_NE(ReadSave().find("\"money\":" + std::to_string(100 + gained)), std::string::npos);
    EXPECT_TRUE(page->rewardObj->activeSelf());
    // Checked straight after the tap, before the reward has had time to grow. A full kRewardTime
    // later it must be at exactly 1.
    EXPECT_LT(page->rewardObj->transform().localScale().x, 0.2f) << "growing in";
    Run(chestOpenUI::kRewardTime);
    EXPECT_FLOAT_EQ(page->rewardObj->transform().localScale().x, 1.f);

    // Another coin chest, the skin chest, then every chest's press, the opened one's too:
    // nothing opens.
    const int opened = page->chestArrNumb;
    chestUI* skin = Chests(Reward::skin).at(0);
    for (chestUI* again : {second, skin}) TapOn(ButtonOf(again));
    // Calling the press methods directly passes by the buttons. That reaches the opened chest too,
    // whose object is switched off, and puts the page's own check to the test.
    for (auto press :
         {&chestOpenUI::PressChest1, &chestOpenUI::PressChest2, &chestOpenUI::PressChest3,
          &chestOpenUI::PressChest4, &chestOpenUI::PressChest5, &chestOpenUI::PressChest6,
          &chestOpenUI::PressChest7, &chestOpenUI::PressChest8, &chestOpenUI::PressChest9})
        (page->*press)();
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_TRUE(skin->gameObject().activeSelf());
    EXPECT_EQ(page->chestArrNumb, opened);
    EXPECT_EQ(page->chooseChestUi.get(), first);
    // Still a single prize: neither the second chest's coins nor a repeat of the first one's were
    // added.
    EXPECT_EQ(profile->money, 100 + gained);
    // Skin 0 is all a new player owns of each vehicle, so the skin chest gave nothing away.
    for (int vehicle = 0; vehicle < 3; ++vehicle)
        EXPECT_EQ(*profile->SkinsAvailable(vehicle), (std::vector<int32_t>{0})) << vehicle;
}

TEST_F(ChestPage, ItGrowsInAndTheNextButtonClosesItRaisingTheEventOnce) {
    // With every skin owned all chests hold coins, so the test may open any chest by its number.
    Open(true);
    auto* background = win->chestPageObj->GetComponent<eng::Image>();
    EXPECT_LT(page->container->localScale().x, 0.05f);
    Run(0.25f);
    EXPECT_NEAR(page->container->localScale().x, 0.5f, 0.05f);
    EXPECT_NEAR(background->color().a, 0.5f, 0.05f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(page->container->localScale().x, 1.f);
    EXPECT_FALSE(page->buttonObj->activeInHierarchy()) << "the next button comes with a prize";
    TapOn("Chest 5");
    Run(chestOpenUI::kRewardTime);
    TapOn("Next Button");
    // Half of the closing time, so the page is half its size and the event is still to come.
    Run(0.15f);
    EXPECT_NEAR(page->container->localScale().x, 0.5f, 0.07f);
    EXPECT_EQ(finished->count, 0);
    Run(0.2f);
    // Counted after the page has closed, 0.35 seconds from the tap. One means it was not raised
    // again on the way.
    EXPECT_EQ(finished->count, 1);
    EXPECT_FALSE(win->chestPageObj->activeSelf());
}

}  // namespace
