// The race holder's states and sequences, and the level manager's ground records and
// end-of-race decision.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/anim/Animator.h"
#include "engine/core/Scenes.h"
#include "raceFixture.h"
#include "ui/uiManager.h"

using kestrel::gameManager;
using kestrel::hero;

namespace {

// Spawns the two racers on top of the race fixture: Spawn() without a template gives the player,
// the kBot template gives the bot. Tests compare the two to tell which racer a race state reaches.
class raceFlow : public raceFixture {
  protected:
    void SetUp() override {
        raceFixture::SetUp();
        player = Spawn();
        bot = Spawn(kestrel::racerTemplates::kBot);
    }
    hero* player = nullptr;
    hero* bot = nullptr;
};

// Records the race state while the start event is raised.
class startListener : public eng::Behaviour {
  public:
    // Starts at fin, a value the test does not expect, so a handler that was not called fails the
    // check instead of passing by chance.
    gameManager::State seen = gameManager::State::fin;
    void OnStart() { seen = gameManager::Instance->myState; }
};

// Pins the order inside StartPlay: the start event is raised first and the state is stored
// afterwards, so a subscriber that reads myState still finds wait. By the time StartPlay returns,
// the race reads play and both racers are moving.
TEST_F(raceFlow, StartTellsRacersWhileTheStateStillReadsWait) {
    auto* listener = eng::GameObject::Create("Listener")->AddComponent<startListener>();
    game->OnStartPlayGame.Subscribe(listener, &startListener::OnStart);
    game->StartPlay();
    EXPECT_EQ(listener->seen, gameManager::State::wait);
    EXPECT_EQ(game->myState, gameManager::State::play);
    EXPECT_EQ(player->myState, hero::State::move);
    EXPECT_EQ(bot->myState, hero::State::move);
}

class storeOnly : public raceFlow, public ::testing::WithParamInterface<gameManager::State> {};

// StartPlay puts the player in move, and that must survive the later SetState whichever of the
// four values is stored. A state that began to drive the racers would show up here as a changed
// player state. For play the store repeats the current value.
TEST_P(storeOnly, StatesWithoutSequenceOnlyStore) {
    game->StartPlay();
    game->SetState(GetParam());
    EXPECT_EQ(game->myState, GetParam());
    EXPECT_EQ(player->myState, hero::State::move);
}

INSTANTIATE_TEST_SUITE_P(states, storeOnly,
                         ::testing::Values(gameManager::State::fin, gameManager::State::pause,
                                           gameManager::State::wait, gameManager::State::play));

// The ending goes to the player alone: the bot still reads move after both calls. Going from win
// straight to loose also shows that a first result does not lock the race against a second
// SetState.
TEST_F(raceFlow, WinAndLossPlayTheRacersEnding) {
    game->StartPlay();
    game->SetState(gameManager::State::win);
    EXPECT_EQ(player->myState, hero::State::win);
    EXPECT_EQ(Playing(*player->myAnim), Anim::win);
    game->SetState(gameManager::State::loose);
    EXPECT_EQ(player->myState, hero::State::loose);
    EXPECT_EQ(bot->myState, hero::State::move);
}

TEST_F(raceFlow, LossLeavesADeadRacerLying) {
    game->StartPlay();
    // The race is not told anything here: the player's death by itself moves it to loose. The loss
    // then must not replace die with the loose ending, as it does for a living racer in the test
    // above.
    player->SetState(hero::State::die);
    EXPECT_EQ(game->myState, gameManager::State::loose);
    EXPECT_EQ(player->myState, hero::State::die);
}

// The page router with only the two objects the race switches.
class raceWithPages : public raceFlow {
  protected:
    // The router's page objects are assigned and hidden before EndAwakeBatch closes the batch.
    // SetStartValues comes last, when the router and both pages exist, because the tests below
    // need the race to be listening to the router's buttons.
    void SetUp() override {
        raceFlow::SetUp();
        world.BeginAwakeBatch();
        eng::GameObject* canvas = eng::GameObject::Create("Pages");
        ui = canvas->AddComponent<kestrel::uiManager>();
        ui->buttonsPanelObj = eng::GameObject::Create("Buttons", &canvas->transform());
        ui->loosePageObj = eng::GameObject::Create("Lose Page", &canvas->transform());
        ui->buttonsPanelObj->SetActive(false);
        ui->loosePageObj->SetActive(false);
        world.EndAwakeBatch();
        game->SetStartValues();
    }
    kestrel::uiManager* ui = nullptr;
};

TEST_F(raceWithPages, StartTapReachesTheRaceUntilItStops) {
    ui->PressStartButton();
    EXPECT_EQ(game->myState, gameManager::State::play);
    EXPECT_TRUE(ui->buttonsPanelObj->activeSelf());
    // Dying ends the race, which swaps the pages: the lose page comes up and the mode buttons go
    // away.
    player->SetState(hero::State::die);
    EXPECT_EQ(game->myState, gameManager::State::loose);
    EXPECT_TRUE(ui->loosePageObj->activeSelf());
    EXPECT_FALSE(ui->buttonsPanelObj->activeSelf());
    // Raises the event directly, without PressStartButton. The state has to stay loose, since a
    // start tap after the race has stopped must not set it playing again.
    ui->OnPressStart.Raise();
    EXPECT_EQ(game->myState, gameManager::State::loose);
}

// The panel shown by the start tap is hidden by the player's PreFinal, before the race has any
// result.
TEST_F(raceWithPages, PreFinishLineHidesTheModeButtons) {
    ui->PressStartButton();
    player->PreFinal();
    EXPECT_FALSE(ui->buttonsPanelObj->activeSelf());
}

// The parameter picks the button: true raises continue, false raises restart.
class leaving : public raceWithPages, public ::testing::WithParamInterface<bool> {};

TEST_P(leaving, ContinueAndRestartBothReloadLoadingOnce) {
    // The registry outlives the test: the builder shares its count rather than pointing here.
    auto loadingBuilt = std::make_shared<int>(0);
    eng::Scenes::Register("Loading", [loadingBuilt] { ++*loadingBuilt; });
    if (GetParam())
        ui->OnPressContinue.Raise();
    else
        ui->OnPressRestart.Raise();
    // Either press drops both subscriptions at once, so a second tap on the same or the other
    // button cannot ask for another load. This is checked before the frame, while the load is
    // still pending.
    EXPECT_EQ(ui->OnPressContinue.subscriberCount(), 0u);
    EXPECT_EQ(ui->OnPressRestart.subscriberCount(), 0u);
    // The requested scene is built during the next step, so the count and the active name are read
    // after it.
    Frame();
    EXPECT_EQ(*loadingBuilt, 1);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Loading");
}

INSTANTIATE_TEST_SUITE_P(buttons, leaving, ::testing::Values(true, false));

TEST_F(raceWithPages, WithoutTheLoadingSceneThePageKeepsItsButtonsForAnotherTry) {
    const std::string before = eng::Scenes::ActiveName();
    ui->OnPressRestart.Raise();
    EXPECT_TRUE(log.Contains("scene 'Loading' is not registered"));
    // With the load refused, both handlers must still be subscribed; dropping them first would
    // leave the player on a page whose buttons do nothing.
    EXPECT_EQ(ui->OnPressContinue.subscriberCount(), 1u);
    EXPECT_EQ(ui->OnPressRestart.subscriberCount(), 1u);
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), before);
}

TEST_F(raceFlow, MapButtonOpensTheLobby) {
    auto lobbyBuilt = std::make_shared<bool>(false);
    eng::Scenes::Register("Map Lobby", [lobbyBuilt] { *lobbyBuilt = true; });
    game->LoadMap();
    // LoadMap only requests the scene; the registered builder has run once the frame is over.
    Frame();
    EXPECT_TRUE(*lobbyBuilt);
}

TEST_F(raceFlow, FirstRecordOfAKindIsHandedToTheRacer) {
    auto firstAsset = std::make_shared<kestrel::levelStateBaseSO>();
    level->allLevelStates[1].mySO = firstAsset;
    // A second water record with a different asset goes at the end of the list. The racer must
    // receive firstAsset from index 1, so the search has to stop at the first match and not let
    // later duplicates overwrite it.
    level->allLevelStates.push_back({Env::water, std::make_shared<kestrel::levelStateBaseSO>()});
    level->EnterInLevelTrigger(Env::water, *player, 2.5f);
    EXPECT_EQ(player->myLevelState.myState, Env::water);
    EXPECT_EQ(player->myLevelState.mySO, firstAsset);
    EXPECT_EQ(player->waterHeight, 2.5f);
}

// A missing record leaves the racer's level state as it was, here road, but the height is stored
// regardless of the lookup. The warning must also be the last line logged.
TEST_F(raceFlow, UnknownGroundWarnsButStillSetsTheWaterHeight) {
    level->allLevelStates.erase(level->allLevelStates.begin() + 2);  // no lava record
    level->EnterInLevelTrigger(Env::lava, *player, 1.25f);
    EXPECT_EQ(log.lines().back(), "warning: NO SUCH LEVEL STATE IN MANAGER");
    EXPECT_EQ(player->myLevelState.myState, Env::road);
    EXPECT_EQ(player->waterHeight, 1.25f);
}

// One outcome of the finish. With slotEmpty set, playerFirst no longer affects the first contact,
// but it still chooses who is put in first place during the delay.
struct DecisionCase {
    bool playerFirst;
    bool slotEmpty;
    gameManager::State result;
};
// GoogleTest finds this by argument-dependent lookup and prints the words in place of the struct's
// raw bytes.
void PrintTo(const DecisionCase& c, std::ostream* os) {
    *os << (c.slotEmpty ? "empty first place" : c.playerFirst ? "player first" : "bot first");
}

class decision : public raceFlow, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(decision, TakenAtFirstContactAndCarriedOutTwoSecondsLater) {
    const DecisionCase& c = GetParam();
    game->StartPlay();
    game->SetState(gameManager::State::fin);
    if (!c.slotEmpty) level->finishPlaces[0] = c.playerFirst ? player : bot;
    level->SetWinWithDelay();
    EXPECT_TRUE(level->alreadyWin);
    // A racer crossing the line meanwhile does not change the decision.
    level->finishPlaces[0] = c.playerFirst ? bot : player;
    // Brackets the delay: two frames short of 2 s the state must still be fin, and three frames
    // later, one frame past 2 s, the result must be in. The margin absorbs rounding in the summed
    // frame times.
    Seconds(2.f - 2 * kFrame);
    EXPECT_EQ(game->myState, gameManager::State::fin);
    Seconds(3 * kFrame);
    EXPECT_EQ(game->myState, c.result);
}

INSTANTIATE_TEST_SUITE_P(finish, decision,
                         ::testing::Values(DecisionCase{true, false, gameManager::State::win},
                                           DecisionCase{false, false, gameManager::State::loose},
                                           DecisionCase{false, true, gameManager::State::loose}));

TEST_F(raceFlow, CoinTallyAddsUp) {
    level->IncreaseMoneyInLevel(3);
    level->IncreaseMoneyInLevel(4);
    EXPECT_EQ(level->moneyInLevel, 7);
}

}  // namespace
