// Page routing of a level scene: which page shows in each phase, the countdown that starts the
// race once, the reward credited and saved when the win page hands over, and the notices.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/myData.h"
#include "levelPagesFixture.h"
#include "ui/needleSwing.h"
#include "ui/noMoneyUI.h"

namespace {

using kestrel::uiManager;

// The page objects of the phase table, in its column order.
constexpr size_t kColumns = 8;
// Drives a whole level scene through its user interface and checks what becomes visible, what is
// raised and what reaches the save. CheckRoad walks a table of phases and compares the page
// objects gathered by Columns before and after each one, without letting time pass in between. The
// other tests run frames, so the lamps, the reward hand-over and the notices advance by their own
// updates. StartLevel has to come first, because ui, hud, win, game and profile are used only
// after it. The order of the returned array is the order of the expected values in each PhaseRow.
std::array<eng::GameObject*, kColumns> Columns(uiManager& ui) {
    return {ui.startPageObj.get(),
            ui._upPanelUi->levelObject.get(),
            ui._upPanelUi->moneyObject.get(),
            ui._upPanelUi->mapObject.get(),
            ui.buttonsPanelObj.get(),
            ui.finalObj.get(),
            ui.winPageObj.get(),
            ui.loosePageObj.get()};
}

struct PhaseRow {
    const char* phase;
    // A plain function pointer, so a row can hold a static member such as Countdown or a lambda
    // without captures; whatever the phase needs must be reached through the uiManager argument.
    void (*enter)(uiManager&);
    // Shown, hidden, or (nothing) left as it was.
    std::array<std::optional<bool>, kColumns> expected;
};

// U is still a check: CheckRoad replaces it with the value read just before the phase, so a page
// that changes without being named in the row fails the test.
constexpr std::optional<bool> S = true, H = false, U = std::nullopt;

class PageRouting : public levelPagesTest {
  protected:
    // Enters the phases in order and checks every column after each.
    void CheckRoad(const std::vector<PhaseRow>& road) {
        StartLevel();
        for (const PhaseRow& row : road) {
            std::array<bool, kColumns> was{};
            // Read before the phase is entered, since this is what the U columns are compared with
            // afterwards. Reading it later would make those columns pass whatever the phase did.
            for (size_t c = 0; c < kColumns; ++c) was[c] = Columns(*ui)[c]->activeSelf();
            row.enter(*ui);
            const auto after = Columns(*ui);
            for (size_t c = 0; c < kColumns; ++c)
                EXPECT_EQ(after[c]->activeSelf(), row.expected[c].value_or(was[c]))
                    << row.phase << ", column " << c << " (" << after[c]->name() << ")";
            // The panel itself has to stay active in every phase; the table only follows the
            // level, money and map objects reached through it.
            EXPECT_TRUE(ui->upPanelObj->activeSelf()) << row.phase;
        }
    }
    // Starts only the lamps. CheckRoad runs no frames between rows, so the countdown cannot reach
    // green by itself and the "race" row has to press start explicitly.
    static void Countdown(uiManager& ui) { ui.ActivateTrafficLight(); }
    static void Race(uiManager& ui) { ui.PressStartButton(); }
};

TEST_F(PageRouting, AWonRaceGoesFromTheStartPageToTheWinPage) {
    // Each row builds on the one before. In "race", for example, the level counter and the mode
    // buttons appear and the map goes, while the money, shown since the start page, must stay as
    // it was.
    CheckRoad({
        {"start page", [](uiManager&) {}, {S, H, S, S, H, H, H, H}},
        {"countdown", Countdown, {H, U, U, U, U, U, U, U}},
        {"race", Race, {U, S, U, H, S, U, U, U}},
        {"before the finish",
         [](uiManager& ui) { ui.buttonsPanelObj->SetActive(false); },
         {U, U, U, U, H, U, U, U}},
        {"finish run",
         [](uiManager& ui) {
             // The hidden buttons of this row come from this line and the row before, so that H
             // does not depend on ActivateFinalGauge.
             ui.buttonsPanelObj->SetActive(false);
             ui.ActivateFinalGauge();
         },
         {U, H, S, U, H, S, U, U}},
        {"final jump", [](uiManager& ui) { ui.DisactivateFinslGauge(); }, {U, U, U, U, U, H, U, U}},
        {"win", [](uiManager& ui) { ui.ActivateWinPage(); }, {U, U, U, U, U, U, S, U}},
    });
}

TEST_F(PageRouting, ALostRaceHidesTheModeButtonsAndShowsTheLosePage) {
    CheckRoad({
        {"countdown", Countdown, {H, U, U, U, U, U, U, U}},
        {"race", Race, {U, S, U, H, S, U, U, U}},
        {"loss", [](uiManager& ui) { ui.ActivateLoosePage(); }, {U, U, U, U, H, U, U, S}},
    });
}

TEST_F(PageRouting, TheCountdownStartsTheRaceOnceAtOneAndAHalfSeconds) {
    StartLevel();
    auto* counter = eng::GameObject::Create("Counter")->AddComponent<raiseCounter>();
    // Subscribed before the lamps start, so no raise can be missed and the count is complete from
    // the beginning.
    ui->OnPressStart.Subscribe(counter, &raiseCounter::Raised);
    ui->ActivateTrafficLight();
    ASSERT_TRUE(hud->trafficLightObj->activeSelf());

    Run(0.5f);
    EXPECT_EQ(hud->trafficLight1->color(), kestrel::upPanelUI::kRed);
    // The second lamp must not light along with the first; it turns yellow only in the check at
    // 1.0 s.
    EXPECT_NE(hud->trafficLight2->color(), kestrel::upPanelUI::kYellow);
    Run(0.5f);
    EXPECT_EQ(hud->trafficLight2->color(), kestrel::upPanelUI::kYellow);
    // Stops two frames of 1/60 s short of green, at about 1.467 s. The same two frames are added
    // back below, which pins the start between these two points.
    Run(0.5f - 2.f / 60.f);
    EXPECT_EQ(counter->count, 0) << "still counting down just before 1.5 s";
    EXPECT_FALSE(ui->buttonsPanelObj->activeSelf());
    Run(2.f / 60.f);
    EXPECT_EQ(counter->count, 1) << "green at 1.5 s";
    EXPECT_EQ(hud->trafficLight3->color(), kestrel::upPanelUI::kGreen);
    EXPECT_TRUE(ui->buttonsPanelObj->activeSelf());
    EXPECT_EQ(hud->OnFinishTrafficLight.subscriberCount(), 0u)
        << "a second green lamp would not start the race again";
    Run(0.5f);
    EXPECT_FALSE(hud->trafficLightObj->activeSelf()) << "gone at 2.0 s";
    // Runs well past the end of the lamps, so a late or repeated start would show up as a count of
    // 2.
    Run(3.f);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(PageRouting, TheRaceHolderStartsOnTheGreenLampAndAWinOpensTheWinPage) {
    StartLevel();
    ui->ActivateTrafficLight();
    // Just short of the green lamp at 1.5 s; the next 0.1 s crosses it and the state moves from
    // wait to play.
    Run(1.45f);
    EXPECT_EQ(game->myState, kestrel::gameManager::State::wait);
    Run(0.1f);
    EXPECT_EQ(game->myState, kestrel::gameManager::State::play);
    // Only the state is set here. The win page has to open as a reaction to it, with no direct
    // call to ActivateWinPage as in the table above.
    game->SetState(kestrel::gameManager::State::win);
    EXPECT_TRUE(ui->winPageObj->activeSelf());
    EXPECT_FALSE(ui->loosePageObj->activeSelf());
}

TEST_F(PageRouting, ALossOpensTheLosePageWhoseRestartReloadsTheStartUpScene) {
    StartLevel();
    ui->ActivateTrafficLight();
    // Past the green lamp, so the race is running when the loss comes.
    Run(1.6f);
    game->SetState(kestrel::gameManager::State::loose);
    EXPECT_TRUE(ui->loosePageObj->activeSelf());
    EXPECT_FALSE(ui->buttonsPanelObj->activeSelf());
    // Written straight to the field, not through SetState, as a marker: a start request that still
    // reached the race would move the state away from fin and the check below would notice.
    game->myState = kestrel::gameManager::State::fin;
    ui->PressStartButton();
    EXPECT_EQ(game->myState, kestrel::gameManager::State::fin)
        << "after the race stopped a start request no longer reaches it";

    // A handle that turns false once its object is destroyed. That makes it possible to ask about
    // the old scene after the reload, when a plain pointer could no longer be used.
    const eng::Ref<uiManager> levelScene = ui;
    TapOn("Restart Button");
    Frame();
    EXPECT_FALSE(levelScene) << "the level scene was replaced through the start-up scene";
    EXPECT_FALSE(eng::Scenes::ActiveName().empty());
}

struct RewardCase {
    const char* name;
    int finalMultiplier;
    // The total earned is seeded 500 higher than this, so the two sums stay different and a mix-up
    // of money and allMoney would be noticed.
    int moneyBefore;
    // The multiplier the page hands over; 0 declines with "no thanks".
    int needleMult;
};

class Reward : public levelPagesTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Reward, LeavingTheWinPageCreditsTheRewardAndSavesItBeforeContinuing) {
    const RewardCase& c = GetParam();
    // Past the last character's level, so no character page comes between.
    StartLevel(Replaced(
        Replaced(kestrel::sceneCatalog::kNewPlayerProfile, "\"mainLevel\":0", "\"mainLevel\":30"),
        "\"money\":0,\"allMoney\":0",
        "\"money\":" + std::to_string(c.moneyBefore) +
            ",\"allMoney\":" + std::to_string(c.moneyBefore + 500)));
    // The base reward; the needle multiplies it, and declining pays it as it is.
    level->finalMultiplier = c.finalMultiplier;
    ui->ActivateWinPage();
    // Lets the half-second grow-in of the page finish before anything on it is pressed.
    Run(0.6f);

    // Stays empty if the continue event is never raised, which the assertion on has_value tells
    // apart from a save with wrong numbers.
    std::optional<kestrel::myData> savedWhenContinuing;
    // Counted here: the counter object goes with the level scene when "Loading" replaces it.
    int continued = 0;
    auto* counter = eng::GameObject::Create("Counter")->AddComponent<raiseCounter>();
    // Reads the save file at the very moment of the event, which proves the order: the reward must
    // already be on disk when the game continues. The captured locals outlive the callback because
    // the time runs inside this test body.
    counter->onRaise = [&] {
        ++continued;
        savedWhenContinuing = kestrel::myData::FromJson(ReadSave(), {}, "test");
    };
    ui->OnPressContinue.Subscribe(counter, &raiseCounter::Raised);

    if (c.needleMult == 0) {
        eng::Input::InjectTap(
            eng::RectTransform::Of(win->noThanxButton->gameObject()).screenCenter());
    } else {
        // The needle frozen in a zone, then counted without an ad.
        win->fortunaObj->GetComponent<kestrel::needleSwing>()->SetEnabled(false);
        // A turn about z by angle a has the quaternion z part sin(a / 2). Half an angle of 0.4
        // gives about 0.39, beyond the 0.3 border of the centre zone, so the multiplier is 3; zero
        // stays in the centre and gives 2.
        const float half = c.needleMult == 2 ? 0.f : 0.4f;
        win->multArrow->SetLocalRotation(glm::quat(std::cos(half), 0.f, 0.f, std::sin(half)));
        // The page needs a frame to read the needle; only then may the arrow be released, which
        // keeps the multiplier at the value just read.
        Frame();
        win->multArrow.reset();
        win->PressContinueButton();
    }
    // Covers the two-second coin count and the closing of the page, up to the continue event.
    Run(5.f);

    // Declining is stored as 0 but pays the base once. With 25 and 100 coins before, "declined"
    // ends at 125 and "centre" at 150; "side" goes from 0 to 75.
    const int reward = c.finalMultiplier * std::max(c.needleMult, 1);
    ASSERT_EQ(continued, 1);
    ASSERT_TRUE(savedWhenContinuing.has_value());
    // The profile starts at level 30, and the win moves it on by exactly one in the same save.
    EXPECT_EQ(savedWhenContinuing->mainLevel, 31);
    EXPECT_EQ(savedWhenContinuing->money, c.moneyBefore + reward);
    EXPECT_EQ(savedWhenContinuing->allMoney, c.moneyBefore + 500 + reward);
}

INSTANTIATE_TEST_SUITE_P(WinPage, Reward,
                         ::testing::Values(RewardCase{"declined", 25, 100, 0},
                                           RewardCase{"centre", 25, 100, 2},
                                           RewardCase{"side", 25, 0, 3},
                                           RewardCase{"nothing reached", 0, 40, 0}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "nothing reached" becomes "nothing_reached".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

class Notice : public levelPagesTest {};

TEST_F(Notice, EachPressSpawnsANoticeThatGrowsHoldsFadesAndGoes) {
    StartLevel();
    ui->ActivateNoMoney();
    ui->ActivateNoMoney();
    // Notices are created beside the win page under the same parent, so they are searched for
    // among its siblings.
    eng::Transform* parent = ui->winPageObj->transform().parent();
    std::vector<kestrel::noMoneyUI*> notices;
    for (eng::Transform* child : parent->children())
        if (auto* n = child->gameObject().GetComponent<kestrel::noMoneyUI>()) notices.push_back(n);
    ASSERT_EQ(notices.size(), 2u) << "notices do not replace one another";
    kestrel::noMoneyUI* notice = notices[0];
    EXPECT_FLOAT_EQ(notice->myDelay, 0.5f);
    EXPECT_LT(notice->transform().localScale().x, 0.1f);
    // At 0.15 s the scale must lie strictly between its start and full size, which rules out a
    // notice that jumps to 1 at once.
    Run(0.15f);
    EXPECT_GT(notice->transform().localScale().x, 0.3f) << "growing";
    EXPECT_LT(notice->transform().localScale().x, 0.8f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(notice->transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(notice->myText->color().a, 1.f) << "still holding at 0.65 s";
    Run(0.4f);
    EXPECT_LT(notice->myText->color().a, 0.6f) << "fading";
    // The raw pointer must not be used after the next run, because the notice is destroyed during
    // it; this handle only reports that.
    eng::Ref<kestrel::noMoneyUI> alive = notice;
    Run(0.5f);
    EXPECT_FALSE(alive) << "gone after about 1.3 s";
}

TEST_F(Notice, ASemiTransparentTextStillFadesFromFullOpacity) {
    StartLevel();
    ui->ActivateNoMoney();
    eng::Transform* parent = ui->winPageObj->transform().parent();
    // The newest notice is the last child of the shared parent, so it is also drawn over the pages
    // before it.
    auto* notice =
        parent->GetChild(parent->childCount() - 1)->gameObject().GetComponent<kestrel::noMoneyUI>();
    ASSERT_NE(notice, nullptr);
    Frame();
    notice->myText->SetAlpha(0.4f);
    notice->myImage->SetAlpha(0.5f);
    // Lands inside the fade, after the growing and the hold of the test above.
    Run(1.05f);
    const float text = notice->myText->color().a;
    EXPECT_GT(text, 0.2f) << "fading from 1, not from 0.4";
    EXPECT_LT(text, 0.8f);
    // The image fades in proportion to the alpha it had: with the text at 0.5, an image set to 0.5
    // must stand at 0.25.
    EXPECT_NEAR(notice->myImage->color().a, 0.5f * text, 0.01f) << "the image from its own alpha";
}

TEST_F(Notice, WithoutItsTemplateThereIsAWarningAndNoNotice) {
    StartLevel();
    ui->noMoneyPfb.clear();
    const int before = ui->winPageObj->transform().parent()->childCount();
    ui->ActivateNoMoney();
    EXPECT_TRUE(log.Contains("NO PREFAB NO MONEY "));
    EXPECT_EQ(ui->winPageObj->transform().parent()->childCount(), before);
}

TEST_F(Notice, ASaveThatFailsIsToldToThePlayerOnceWithANotice) {
    StartLevel();
    // Counts afresh at each call, by object name, so ordinary no-money notices are not included.
    auto notices = [this] {
        int count = 0;
        for (eng::Transform* child : ui->winPageObj->transform().parent()->children())
            count += child->gameObject().name() == "Save Failed";
        return count;
    };
    // The data folder is gone from under the game: every save fails.
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
    for (int coin = 0; coin < 3; ++coin) {
        profile->IncreaseMoney(1);
        // Waits for the write to fail before the frame, so that the frame can already react to the
        // result. Three coins thus make three failed saves but a single notice.
        eng::Files::DrainWrites();
        Frame();
    }
    EXPECT_TRUE(data->saveFailed());
    EXPECT_TRUE(log.Contains("progress could not be saved: "));
    EXPECT_EQ(notices(), 1);
    eng::GameObject* notice = Find("Save Failed");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<kestrel::noMoneyUI>()->myText->text(),
              "Progress could not be saved");
    // Puts the folder back before the fixture is torn down.
    std::filesystem::create_directories(folder);
}

}  // namespace
