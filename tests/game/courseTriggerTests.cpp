// Course triggers and props on racers from the real templates: ground and finish line, the
// finish order and the decision, multiplier cubes, bot drivers, speed zones, rock warnings
// and coins.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/finishCubeTriggers.h"
#include "game/levelTrigger.h"
#include "game/physicsLayers.h"
#include "game/preFinishTrigger.h"
#include "raceFixture.h"
#include "racers/heroBot.h"
#include "racers/heroStateBaseSO.h"
#include "ui/uiManager.h"
#include "vehicles/coinPfb.h"
#include "vehicles/rockTrigger.h"
#include "vehicles/speedTrigger.h"

namespace {

using kestrel::hero;
using kestrel::heroBot;
using GameState = kestrel::gameManager::State;
using Mode = kestrel::gameplayManager::HeroLevelState;
using Env = kestrel::gameplayManager::EnvLevelState;

// The collider on that layer in the racer's template tree.
eng::Collider& ColliderOn(const hero& racer, int layer) {
    eng::GameObject& root = racer._movementContainer->gameObject();
    std::vector<eng::Collider*> all;
    root.GetComponentsInChildren(all, true);
    for (eng::Collider* c : all)
        if (c->gameObject().layer() == layer) return *c;
    // ADD_FAILURE marks the test failed but does not leave the function, which must still return a
    // reference, so the first collider stands in.
    ADD_FAILURE() << "no collider on layer " << layer;
    return *all.front();
}

class courseTest : public raceFixture {
  protected:
    hero* player = nullptr;

    void SetUp() override {
        raceFixture::SetUp();
        player = Spawn();
    }
    // A bot with fixed delays, so each switch lands on a known frame.
    hero* SpawnBot(float startDelay = 0.25f, float reactDelay = 0.25f, float flyTime = 1.f) {
        hero* bot = Spawn(kestrel::racerTemplates::kBot);
        auto* driver = bot->gameObject().AddComponent<heroBot>();
        driver->startMinDel = driver->startMaxDel = startDelay;
        driver->reactMinDel = driver->reactMaxDel = reactDelay;
        driver->flyTime = flyTime;
        Frame();
        return bot;
    }
    // Adds no collider or rigid body: the tests call OnTriggerEnter themselves, so a trigger fires
    // at a chosen moment and not when physics finds an overlap.
    template <class T>
    T* Prop() {
        return eng::GameObject::Create("Prop")->AddComponent<T>();
    }
    // Lines react to the ground sensor and the other props to the racer's body, so Cross and Touch
    // differ in the layer they pick. Swapping them leaves the trigger silent, as the water and
    // pre-finish tests check.
    void Cross(kestrel::levelTrigger& line, const hero& racer) {
        line.OnTriggerEnter(ColliderOn(racer, kestrel::physicsLayers::kGroundSensor));
    }
    void Touch(eng::Behaviour& prop, const hero& racer) {
        prop.OnTriggerEnter(ColliderOn(racer, kestrel::physicsLayers::kRacerBody));
    }
    kestrel::levelTrigger* FinishLine() {
        auto* line = Prop<kestrel::levelTrigger>();
        line->finishTrigger = true;
        return line;
    }
    // A counted collider landing on a cube.
    void Land(kestrel::finishCubeTriggers& cube) {
        // A new part with no parent, so a cube cannot tell from it which racer landed. The
        // decision has to come from finishPlaces.
        eng::GameObject* part = eng::GameObject::Create("Counted Part");
        part->SetLayer(kestrel::physicsLayers::kCubeCounter);
        cube.OnTriggerEnter(*part->AddComponent<eng::BoxCollider>());
    }
    kestrel::finishCubeTriggers* Cube(int multiplier) {
        auto* cube = Prop<kestrel::finishCubeTriggers>();
        cube->multiplier = multiplier;
        return cube;
    }
    Mode ModeOf(const hero* racer) const { return racer->myHeroState.myState; }
};

// ---- ground triggers and the finish line

TEST_F(courseTest, AGroundTriggerHandsTheSensorsRacerItsGroundAndWaterHeightBeforeTheStart) {
    // The level scene introduces each racer to its path movement before the start.
    player->_movementContainer->_hero = player;
    auto* water = Prop<kestrel::levelTrigger>();
    water->myLevState = Env::water;
    water->myYBorder = 1.5f;
    // The body collider is on another layer: nothing happens.
    water->OnTriggerEnter(ColliderOn(*player, kestrel::physicsLayers::kRacerBody));
    EXPECT_EQ(player->myLevelState.myState, Env::road);
    Cross(*water, *player);
    EXPECT_EQ(player->myLevelState.myState, Env::water);
    EXPECT_FLOAT_EQ(player->waterHeight, 1.5f);
    EXPECT_TRUE(log.Contains("GROUND TRIGGER HERO water"));
}

TEST_F(courseTest, OnlyThePlayersGroundIsLogged) {
    hero* bot = SpawnBot();
    for (hero* racer : {player, bot}) racer->_movementContainer->_hero = racer;
    auto* lava = Prop<kestrel::levelTrigger>();
    lava->myLevState = Env::lava;
    // The bot goes first: after the player's crossing the log would hold the lava line and the
    // check for its absence could not pass.
    Cross(*lava, *bot);
    EXPECT_EQ(bot->myLevelState.myState, Env::lava);
    EXPECT_FALSE(log.Contains("GROUND TRIGGER HERO lava"));
    Cross(*lava, *player);
    EXPECT_TRUE(log.Contains("GROUND TRIGGER HERO lava"));
}

TEST_F(courseTest, TheFirstBotAcrossTakesPlaceZeroAndTheRaceIsLostTwoSecondsAfterTheCube) {
    hero* bot = SpawnBot();
    game->StartPlay();
    auto* line = FinishLine();
    Cross(*line, *bot);
    EXPECT_EQ(bot->myState, hero::State::final);
    EXPECT_EQ(bot->myFinalPlace, 0);
    EXPECT_TRUE(log.Contains("FINISH TRIGGER BOTGround Sensor parent Bot Path"));
    Cross(*line, *player);
    EXPECT_EQ(level->finishPlaces[0].get(), bot);
    EXPECT_EQ(level->finishPlaces[1].get(), player);
    // finishPlaces holds the order: the player is second there, at index 1, while its own
    // myFinalPlace still reads 0.
    EXPECT_EQ(player->myFinalPlace, 0);
    EXPECT_EQ(game->myState, GameState::fin);
    Land(*Cube(2));
    // 1.9 s and then 2.1 s after the cube bracket the two-second delay, so a decision that comes
    // early or late by more than a tenth of a second fails.
    Seconds(1.9f);
    EXPECT_EQ(game->myState, GameState::fin);
    Seconds(0.2f);
    EXPECT_EQ(game->myState, GameState::loose);
}

TEST_F(courseTest, ThePlayerFirstWinsAndABotCrossingDuringTheTwoSecondsChangesNothing) {
    hero* bot = SpawnBot();
    game->StartPlay();
    Frame();
    auto* line = FinishLine();
    Cross(*line, *player);
    EXPECT_TRUE(log.Contains("FINISH TRIGGER HEROGround Sensor parent Player Path"));
    Land(*Cube(2));
    Seconds(1.f);
    // Halfway through the delay. The bot is entered at index 1, and the result still follows index
    // 0, the player's.
    Cross(*line, *bot);
    EXPECT_EQ(level->finishPlaces[1].get(), bot);
    Seconds(1.1f);
    EXPECT_EQ(game->myState, GameState::win);
}

TEST_F(courseTest, ThePlayerIsPutOnTheBikeForTheFinalRun) {
    game->StartPlay();
    player->SwitchMode(Mode::surf);
    // Checked first because a player who had not left the bike would satisfy the bike check below
    // without the finish line doing anything.
    ASSERT_EQ(ModeOf(player), Mode::surf);
    Cross(*FinishLine(), *player);
    EXPECT_EQ(ModeOf(player), Mode::bike);
    EXPECT_EQ(player->myState, hero::State::final);
}

TEST_F(courseTest, ThePlayerCrossingOutsidePlayChangesNothing) {
    for (GameState s : {GameState::wait, GameState::fin, GameState::win, GameState::loose}) {
        // The state is written straight into the field, so the race does not have to be played to
        // reach each one. One player serves every round, which works because no crossing leaves a
        // place or state behind.
        game->myState = s;
        Cross(*FinishLine(), *player);
        EXPECT_EQ(player->myState, hero::State::wait);
        EXPECT_FALSE(level->finishPlaces[0]);
        EXPECT_EQ(game->myState, s);
    }
}

TEST_F(courseTest, CubesOnlyRaiseTheMultiplierAndDecideOnce) {
    game->StartPlay();
    Cross(*FinishLine(), *player);
    Land(*Cube(5));
    Land(*Cube(3));
    EXPECT_EQ(level->finalMultiplier, 5);
    Land(*Cube(8));
    EXPECT_EQ(level->finalMultiplier, 8);
    Seconds(2.1f);
    EXPECT_EQ(game->myState, GameState::win);
    // One decision: the race holder enters win once.
    game->myState = GameState::fin;
    // Longer than the two-second delay, so a decision begun again by the state put back would show
    // up as win.
    Seconds(3.f);
    EXPECT_EQ(game->myState, GameState::fin);
}

TEST_F(courseTest, AnEmptyFirstPlaceAtTheFirstCubeLosesTheRace) {
    game->StartPlay();
    Land(*Cube(1));
    Seconds(2.1f);
    EXPECT_EQ(game->myState, GameState::loose);
}

TEST_F(courseTest, ABotsBodyThroughThePreFinishTakesThePlayersModeButtonsAway) {
    hero* bot = SpawnBot();
    // The gate is not handed this manager and has to find it, so it must exist before the touch.
    auto* ui = eng::GameObject::Create("UI")->AddComponent<kestrel::uiManager>();
    ui->buttonsPanelObj = eng::GameObject::Create("Mode Buttons");
    auto* gate = Prop<kestrel::preFinishTrigger>();
    // The ground sensor is not a body: nothing happens.
    gate->OnTriggerEnter(ColliderOn(*bot, kestrel::physicsLayers::kGroundSensor));
    EXPECT_TRUE(ui->buttonsPanelObj->activeSelf());
    Touch(*gate, *bot);
    EXPECT_FALSE(ui->buttonsPanelObj->activeSelf());
}

// ---- bot drivers

TEST_F(courseTest, ABotRunsAtTheStartAndTakesTheBikeAfterItsStartDelayWhateverTheGround) {
    hero* bot = SpawnBot(0.5f);
    level->EnterInLevelTrigger(Env::hole, *bot, 0.f);
    game->StartPlay();
    Frame();
    EXPECT_EQ(ModeOf(bot), Mode::run);
    // 0.4 s is short of the 0.5 s start delay and 0.6 s is past it. The hole set before the start
    // neither hastens nor stops the switch.
    Seconds(0.4f);
    EXPECT_EQ(ModeOf(bot), Mode::run);
    Seconds(0.2f);
    EXPECT_EQ(ModeOf(bot), Mode::bike);
}

TEST_F(courseTest, ABotSurfsOnWaterAndRidesOnRoadAfterOneReactionDelayEach) {
    hero* bot = SpawnBot(0.1f, 0.25f);
    auto* driver = bot->GetComponent<heroBot>();
    game->StartPlay();
    Seconds(0.2f);
    // The bot must be off its feet first: the rule that reads the ground leaves a running bot
    // alone, as a later test checks.
    ASSERT_EQ(ModeOf(bot), Mode::bike);
    level->EnterInLevelTrigger(Env::water, *bot, 0.f);
    // One frame lets the driver see the water and start its delay; the flag marks a switch that is
    // pending. Its mode is fixed now, so the road entered next cannot change it.
    Frame();
    EXPECT_TRUE(driver->alreadyStartTransformation);
    // It leaves the water before the switch fires: it still takes the board...
    level->EnterInLevelTrigger(Env::road, *bot, 0.f);
    Seconds(0.25f);
    EXPECT_EQ(ModeOf(bot), Mode::surf);
    // ...and goes back to the bike one reaction delay later.
    Seconds(0.3f);
    EXPECT_EQ(ModeOf(bot), Mode::bike);
}

TEST_F(courseTest, TwoRockWarningsRequestOneFlightAndTheBotReturnsToTheBike) {
    hero* bot = SpawnBot(0.1f, 0.25f, 1.f);
    auto* driver = bot->GetComponent<heroBot>();
    game->StartPlay();
    Seconds(0.2f);
    auto* first = Prop<kestrel::rockTrigger>();
    auto* second = Prop<kestrel::rockTrigger>();
    Touch(*first, *bot);
    EXPECT_TRUE(driver->inFly);
    Seconds(0.5f);
    // The second warning comes while the bot glides.
    Touch(*second, *bot);
    EXPECT_EQ(ModeOf(bot), Mode::plane);
    // flyTime after the request, then a reaction delay.
    Seconds(0.6f);
    EXPECT_EQ(ModeOf(bot), Mode::plane);
    // Counted from the first touch, the return is due at 1 + 0.25 = 1.25 s. The checks stand at
    // 1.1 s and 1.4 s.
    Seconds(0.3f);
    EXPECT_EQ(ModeOf(bot), Mode::bike);
    EXPECT_FALSE(driver->inFly);
    // The second warning planned no second return: the bot keeps the bike it got.
    const auto& bikeAsset = bot->StateRecord(Mode::bike).mySO;
    eng::GameObject* bike = bikeAsset->transportObject.get();
    // A return planned by the second warning would come at 0.5 + 1.25 = 1.75 s. This wait runs to
    // 2.9 s, and since a new switch to the bike makes a new transport object, the same pointer
    // shows that none came.
    Seconds(1.5f);
    EXPECT_EQ(bikeAsset->transportObject.get(), bike);
    EXPECT_EQ(ModeOf(bot), Mode::bike);
}

TEST_F(courseTest, ARockWarningBeforeTheStartDelayRanOutLeavesThePendingBikeSwitchInPlace) {
    // From the start: bike switch due at 1 s, warning at 0.1 s, plane at 0.35 s, the flight's
    // return at 0.1 + 2 + 0.25 = 2.35 s. The checks fall at 0.4 s, 1.1 s and 2.6 s.
    hero* bot = SpawnBot(1.f, 0.25f, 2.f);
    auto* driver = bot->GetComponent<heroBot>();
    game->StartPlay();
    Seconds(0.1f);
    Touch(*Prop<kestrel::rockTrigger>(), *bot);
    Seconds(0.3f);
    EXPECT_EQ(ModeOf(bot), Mode::plane);
    // The start's bike switch still fires and ends the flight early...
    Seconds(0.7f);
    EXPECT_EQ(ModeOf(bot), Mode::bike);
    EXPECT_FALSE(driver->inFly);
    // ...and the flight's own return comes on top: a new bike.
    eng::GameObject* bike = bot->StateRecord(Mode::bike).mySO->transportObject.get();
    Seconds(1.5f);
    EXPECT_EQ(ModeOf(bot), Mode::bike);
    EXPECT_NE(bot->StateRecord(Mode::bike).mySO->transportObject.get(), bike);
}

TEST_F(courseTest, ASwitchFiringAfterTheFinishLineSendsTheBotBackToMoving) {
    hero* bot = SpawnBot(0.5f);
    game->StartPlay();
    Frame();
    // One frame after the start the bike switch is still pending, and crossing the line does not
    // cancel it.
    Cross(*FinishLine(), *bot);
    ASSERT_EQ(bot->myState, hero::State::final);
    Seconds(0.6f);
    EXPECT_EQ(ModeOf(bot), Mode::bike);
    EXPECT_EQ(bot->myState, hero::State::move);
}

TEST_F(courseTest, ThePlayerIgnoresRockWarningsAndTheEachFrameRuleLeavesRunnersAlone) {
    // A 100 s start delay keeps the bot on foot for the whole test. The one second on water is
    // four reaction delays long, time enough for a board if runners were not left out.
    hero* bot = SpawnBot(100.f);
    game->StartPlay();
    Touch(*Prop<kestrel::rockTrigger>(), *player);
    level->EnterInLevelTrigger(Env::water, *bot, 0.f);
    Seconds(1.f);
    EXPECT_EQ(ModeOf(player), Mode::run);
    EXPECT_NE(ModeOf(bot), Mode::surf);
}

// ---- speed zones and coins

struct ZoneCase {
    Mode mode;
    Env ground;
    bool retuned;
};

class speedZoneTest : public courseTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(speedZoneTest, OnlyABikeOnRoadTakesTheZonesSpeed) {
    const ZoneCase c = GetParam();
    game->StartPlay();
    Frame();
    player->SwitchMode(c.mode);
    level->EnterInLevelTrigger(c.ground, *player, 0.f);
    auto* zone = Prop<kestrel::speedTrigger>();
    zone->targetSpeedinTrigger = 42.f;
    zone->deadTimeInTrigger = 30.f;
    Touch(*zone, *player);
    // Comparing the match with the flag serves both outcomes. It works only while 42 and 30 differ
    // from the values the movement has by itself.
    EXPECT_EQ(player->_movementContainer->targetSpeed == 42.f, c.retuned);
    EXPECT_EQ(player->_movementContainer->deadTime == 30.f, c.retuned);
}

// Each false row differs from the true one in a single thing, the ground or the mode, so a failure
// names the condition that broke.
INSTANTIATE_TEST_SUITE_P(Modes, speedZoneTest,
                         ::testing::Values(ZoneCase{Mode::bike, Env::road, true},
                                           ZoneCase{Mode::bike, Env::water, false},
                                           ZoneCase{Mode::bike, Env::lava, false},
                                           ZoneCase{Mode::run, Env::road, false},
                                           ZoneCase{Mode::surf, Env::road, false},
                                           ZoneCase{Mode::plane, Env::road, false}));

TEST_F(courseTest, ACoinGrantsThePlayerItsMoneyOnceWhoeverTakesIt) {
    hero* bot = SpawnBot();
    auto* coin = Prop<kestrel::coinPfb>();
    coin->myMoney = 7;
    eng::Ref<eng::GameObject> coinObject = &coin->gameObject();
    const int before = profile->money;
    Touch(*coin, *bot);
    // No frame has passed, so the coin object still exists and gets this second touch. It must add
    // nothing: 7, not 14, and _hero stays the bot.
    Touch(*coin, *player);
    EXPECT_EQ(profile->money, before + 7);
    EXPECT_EQ(level->moneyInLevel, 7);
    EXPECT_EQ(coin->_hero.get(), bot);
    Frame();
    EXPECT_FALSE(coinObject);
    EXPECT_EQ(Count("Coin Effect"), 1);
}

}  // namespace
