// What each mode does on each kind of ground, the player's upgrade factor, and the delayed
// start of swimming.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "raceFixture.h"
#include "racers/bikeHeroStateSO.h"
#include "racers/gliderHeroStateSO.h"
#include "racers/heroBot.h"
#include "racers/runHeroStateSO.h"
#include "racers/surfHeroStateSO.h"
#include "racers/swimHeroStateSO.h"
#include "tests/common/jsonProblems.h"

namespace {

// Speeds that tell every row apart; the marker is what "nothing changes" leaves in place.
constexpr float kRun = 4.f, kSwim = 2.f, kMarker = 99.f;
// A plane leaves the target speed at the marker, so the glider is told by this force instead.
constexpr float kGliderStartMove = 5.f;

// A race with one racer whose mode assets are overwritten with known numbers before StartPlay, so
// the speeds the tests expect can be traced to a line of the set-up.
class modeFixture : public raceFixture {
  protected:
    void SetUp() override {
        raceFixture::SetUp();
        racer = Spawn();
        auto& run = Asset<kestrel::runHeroStateSO>(Mode::run);
        run.newMoveSpeed = kRun;
        // Shorter than the half second the ground table waits, so a runner in water has become a
        // swimmer by then; the delay tests look on both sides of it.
        run.swimDelay = 0.25f;
        Asset<kestrel::swimHeroStateSO>(Mode::swim).newMoveSpeed = kSwim;
        auto& bike = Asset<kestrel::bikeHeroStateSO>(Mode::bike);
        auto& surf = Asset<kestrel::surfHeroStateSO>(Mode::surf);
        bike.myBikeCollaborations.clear();
        surf.mySurfCollaborations.clear();
        // One row for each ground, with the ground's index added to the speed: water is 1, so a
        // bike there goes 11 and a board 21. A speed therefore names both the mode and the ground
        // it came from.
        for (int g = 0; g < 4; ++g) {
            bike.myBikeCollaborations.push_back({{Env(g), 10.f + g, 1.f, 60.f, 1.f}});
            surf.mySurfCollaborations.push_back({{Env(g), 20.f + g, 1.f, 60.f, 1.f}});
        }
        Asset<kestrel::gliderHeroStateSO>(Mode::plane).startMoveForce = kGliderStartMove;
        racer->StartPlay();
        Frame();
    }
    template <class T>
    T& Asset(Mode m) {
        // The cast is unchecked, so T must be the asset type that belongs to mode m. The Mode
        // value doubles as the index into allStates.
        return static_cast<T&>(*racer->allStates[static_cast<size_t>(m)].mySO);
    }
    kestrel::movementContainer& Movement() { return *racer->_movementContainer; }

    kestrel::hero* racer = nullptr;
};

struct GroundCase {
    Mode mode;
    Env ground;
    MoveState state;  // path movement state half a second later
    float speed;      // its target speed then
    Mode modeAfter;   // the racer's mode then
};
// GoogleTest finds this function by the argument's type and prints its text when a case fails, so
// it has to stay in the namespace of GroundCase.
void PrintTo(const GroundCase& c, std::ostream* os) {
    *os << "mode " << int(c.mode) << " on ground " << int(c.ground);
}

class modeByGround : public modeFixture, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(modeByGround, SetsStateAndValues) {
    const GroundCase& c = GetParam();
    // The stop state and the marker speed go in first. A mode that does nothing on this ground
    // leaves both, which the table writes as stop and kMarker.
    Movement().SetState(MoveState::stop);
    Movement().SetSpeedValues(kMarker, 60.f, 1.f, 0.f);
    // The ground is written straight to the field, so that only SetHeroState can react to it and
    // not SetLevelState as well.
    racer->myLevelState = Ground(c.ground);
    racer->SetHeroState(racer->allStates[static_cast<size_t>(c.mode)]);
    Seconds(0.5f);
    EXPECT_EQ(Movement().myState, c.state);
    EXPECT_FLOAT_EQ(Movement().targetSpeed, c.speed);
    EXPECT_EQ(racer->myHeroState.myState, c.modeAfter);
    if (c.mode == Mode::plane) {
        EXPECT_FLOAT_EQ(Movement().startMoveForce, kGliderStartMove);
    }
}

// Two rows end in another mode than they began: a runner in water sits out the 0.25 s delay and
// ends swimming at 2, and a swimmer on road turns runner at 4. A plane flies over all four grounds
// with its target speed untouched.
INSTANTIATE_TEST_SUITE_P(
    table, modeByGround,
    ::testing::Values(GroundCase{Mode::run, Env::road, MoveState::moveOnRoad, kRun, Mode::run},
                      GroundCase{Mode::run, Env::water, MoveState::swim, kSwim, Mode::swim},
                      GroundCase{Mode::run, Env::lava, MoveState::moveOnRoad, kRun, Mode::run},
                      GroundCase{Mode::run, Env::hole, MoveState::stop, kMarker, Mode::run},
                      GroundCase{Mode::swim, Env::road, MoveState::moveOnRoad, kRun, Mode::run},
                      GroundCase{Mode::swim, Env::water, MoveState::swim, kSwim, Mode::swim},
                      GroundCase{Mode::swim, Env::lava, MoveState::stop, kMarker, Mode::swim},
                      GroundCase{Mode::swim, Env::hole, MoveState::stop, kMarker, Mode::swim},
                      GroundCase{Mode::bike, Env::road, MoveState::moveOnRoad, 10.f, Mode::bike},
                      GroundCase{Mode::bike, Env::water, MoveState::moveOnRoad, 11.f, Mode::bike},
                      GroundCase{Mode::bike, Env::lava, MoveState::moveOnRoad, 12.f, Mode::bike},
                      GroundCase{Mode::bike, Env::hole, MoveState::moveOnRoad, 13.f, Mode::bike},
                      GroundCase{Mode::surf, Env::road, MoveState::moveOnRoad, 20.f, Mode::surf},
                      GroundCase{Mode::surf, Env::water, MoveState::surfOnLine, 21.f, Mode::surf},
                      GroundCase{Mode::surf, Env::lava, MoveState::moveOnRoad, 22.f, Mode::surf},
                      GroundCase{Mode::surf, Env::hole, MoveState::moveOnRoad, 23.f, Mode::surf},
                      GroundCase{Mode::plane, Env::road, MoveState::fly, kMarker, Mode::plane},
                      GroundCase{Mode::plane, Env::water, MoveState::fly, kMarker, Mode::plane},
                      GroundCase{Mode::plane, Env::lava, MoveState::fly, kMarker, Mode::plane},
                      GroundCase{Mode::plane, Env::hole, MoveState::fly, kMarker, Mode::plane}));

TEST_F(modeFixture, GroundWithoutRowWarnsAndKeepsTheValues) {
    auto& bike = Asset<kestrel::bikeHeroStateSO>(Mode::bike);
    bike.myBikeCollaborations.resize(2);  // road and water only
    racer->SetHeroState(racer->StateRecord(Mode::bike));
    // Stop is set after the mode has taken its road speed of 10, so a reaction to the lava would
    // show in the state or in the speed.
    Movement().SetState(MoveState::stop);
    racer->SetLevelState(Ground(Env::lava));
    EXPECT_EQ(log.lines().back(), "warning: NO SUCH LEVEL STATE IN SCRIPTABLE OBJECT");
    EXPECT_EQ(Movement().myState, MoveState::stop);
    EXPECT_FLOAT_EQ(Movement().targetSpeed, 10.f);
    // The lava still burns the racer, and the warning came once.
    Seconds(2.1f);
    EXPECT_EQ(racer->myState, kestrel::hero::State::die);
    int warnings = 0;
    for (const std::string& line : log.lines())
        if (line == "warning: NO SUCH LEVEL STATE IN SCRIPTABLE OBJECT") ++warnings;
    EXPECT_EQ(warnings, 1);
}

// The unknown name goes at load time, not when the racer dies: the list keeps its one known entry
// and the reader records the problem with the name in it.
TEST(modeAsset, DieActionNamingAnUnknownRoutineIsWarnedAndDropped) {
    const auto json = nlohmann::json::parse(R"({"dieMethod": ["DieInWater", "Explode"]})");
    eng::JsonReader reader(json, "testBike.json");
    kestrel::bikeHeroStateSO bike;
    bike.Read(reader);
    ASSERT_EQ(bike.dieMethod.size(), 1u);
    EXPECT_EQ(bike.dieMethod[0], "DieInWater");
    EXPECT_TRUE(Mentions(reader.problems(), "Explode")) << FirstText(reader.problems());
}

TEST_F(modeFixture, SameGroundTwiceRestartsBlendButKeepsState) {
    racer->myLevelState = Ground(Env::water);
    racer->SetHeroState(racer->StateRecord(Mode::surf));
    Seconds(0.5f);
    ASSERT_EQ(Movement().myState, MoveState::surfOnLine);
    // Setting surfOnLine a second time would make it its own previous state. prevState staying as
    // it was shows that only the blend timer went back to 0.
    const MoveState before = Movement().prevState;
    racer->SetLevelState(Ground(Env::water));
    EXPECT_EQ(Movement().prevState, before);
    EXPECT_FLOAT_EQ(Movement().chTimer, 0.f);
}

TEST_F(modeFixture, GlidingRacerIsNotToldTheGround) {
    racer->SetHeroState(racer->StateRecord(Mode::plane));
    Seconds(0.25f);
    // No frame passes between this reading and the last check, so a timer that changed could only
    // have been restarted by SetLevelState, as it is for a surfing racer above.
    const float timer = Movement().chTimer;
    racer->SetLevelState(Ground(Env::water));
    EXPECT_EQ(racer->myLevelState.myState, Env::water);
    EXPECT_FLOAT_EQ(Movement().chTimer, timer);
}

TEST_F(modeFixture, WaitingRacerOnlyRecordsTheGround) {
    // This bot is never started, so it is still waiting: the ground goes into its record but no
    // change is handed on to the movement.
    kestrel::hero* other = Spawn(kestrel::racerTemplates::kBot);
    other->SetLevelState(Ground(Env::water));
    EXPECT_EQ(other->myLevelState.myState, Env::water);
    EXPECT_EQ(other->_movementContainer->myState, MoveState::wait);
    EXPECT_FALSE(other->_movementContainer->changeLevelState);
}

TEST_F(modeFixture, RunnerSwimsAfterDelayInRealTimeEvenBackOnRoad) {
    eng::Time::timeScale = 0.5f;
    racer->SetLevelState(Ground(Env::water));
    Seconds(0.125f);
    racer->SetLevelState(Ground(Env::road));
    EXPECT_EQ(Count("Switch Effect"), 0);
    // Now 0.1875 s of real time have passed since the water, and 0.3125 s after the last wait. At
    // half time scale that is only 0.15625 s of game time, so a delay counted in game time would
    // still be pending at the end.
    Seconds(0.0625f);
    EXPECT_EQ(Count("Switch Effect"), 0);
    // 0.25 s of real time after entering the water the swim starts; back on road the swim
    // asset switches to running at once, with the switch effect.
    Seconds(0.125f);
    EXPECT_EQ(Count("Switch Effect"), 1);
    EXPECT_EQ(racer->myHeroState.myState, Mode::run);
}

TEST_F(modeFixture, RunnerInWaterSwimsOnlyAfterTheDelay) {
    racer->SetLevelState(Ground(Env::water));
    Seconds(0.1875f);
    EXPECT_EQ(racer->myHeroState.myState, Mode::run);
    Seconds(0.125f);
    EXPECT_EQ(racer->myHeroState.myState, Mode::swim);
    EXPECT_EQ(Movement().myState, MoveState::swim);
    EXPECT_EQ(Count("Switch Effect"), 0);
}

struct FactorCase {
    bool botAsset;
    bool pastTableEnd;  // else upgrade level 3
    bool rowFactor;     // else factor 1
    float botDriver;    // the racer's bot driver's speed factor; 0: no driver
};
void PrintTo(const FactorCase& c, std::ostream* os) {
    *os << (c.botAsset ? "bot" : "player") << (c.pastTableEnd ? " past the table" : " level 3")
        << " driver " << c.botDriver;
}

class upgradeFactor : public modeFixture, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(upgradeFactor, ScalesThePlayersVehicleByUpgradesAndABotsByItsLevel) {
    const FactorCase& c = GetParam();
    const auto& settings = *level->_gameplaySettingsSo;
    // The table's size is one past its last index, so no row matches and the factor falls back to
    // 1. The glider gets the same number, so its table must not be longer than the bike's for this
    // case.
    const int upgrade = c.pastTableEnd ? static_cast<int>(settings.bikeUpgrades.size()) : 3;
    profile->bikeUpgradeLevel = profile->gliderUpgradeLevel = upgrade;
    for (Mode m : {Mode::bike, Mode::plane})
        racer->allStates[static_cast<size_t>(m)].mySO->isBot = c.botAsset;
    if (c.botDriver > 0.f)
        racer->gameObject().AddComponent<kestrel::heroBot>()->speedFactor = c.botDriver;
    // Works out the factor for either table. A bot asset takes its driver's factor, or 1 without a
    // driver, and does not look at the upgrades: 1.08 gives a bike 10.8 and a glider 5.4. A
    // player's asset ignores a driver and takes its row, or 1 when there is none.
    auto expected = [&](const auto& rows) {
        if (c.botAsset) return c.botDriver > 0.f ? c.botDriver : 1.f;
        if (!c.rowFactor) return 1.f;
        // A row multiplier of 1 would hide a missing factor.
        EXPECT_NE(rows.at(upgrade).speedMultiplier, 1.f);
        return rows.at(upgrade).speedMultiplier;
    };

    racer->SetHeroState(racer->StateRecord(Mode::bike));
    EXPECT_FLOAT_EQ(Movement().targetSpeed, 10.f * expected(settings.bikeUpgrades));
    racer->SetHeroState(racer->StateRecord(Mode::plane));
    EXPECT_FLOAT_EQ(Movement().startMoveForce,
                    kGliderStartMove * expected(settings.gliderUpgrades));
}

INSTANTIATE_TEST_SUITE_P(rule, upgradeFactor,
                         ::testing::Values(FactorCase{false, false, true, 0.f},
                                           FactorCase{false, true, false, 0.f},
                                           FactorCase{true, false, false, 0.f},
                                           // A level's faster bots; the player's upgrades
                                           // still do not reach them.
                                           FactorCase{true, false, false, 1.08f},
                                           // The factor is the bot driver's, not the player's.
                                           FactorCase{false, false, true, 1.08f}));

}  // namespace
