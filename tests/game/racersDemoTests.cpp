// The racers demo course, played headless from the start lights to the end of the race.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/rig/Ragdoll.h"
#include "game/gameManager.h"
#include "racers/hero.h"
#include "racers/heroModel.h"
#include "racers/heroStateBaseSO.h"
#include "scenes/racersDemoScene.h"
#include "scenes/sceneCatalog.h"

namespace {

using kestrel::gameManager;
using kestrel::hero;
using Mode = kestrel::gameplayManager::HeroLevelState;

// Loads the demo course and drives it frame by frame, noting along the way which modes the player
// passed through, since a mode that has come and gone cannot be read from the final state.
class racersDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
        kestrel::sceneCatalog::RegisterAll();
        world.LoadNow(kestrel::racersDemoScene::kName);
        for (eng::GameObject* root : world.activeScene().RootObjects())
            if (auto* racer = root->GetComponentInChildren<hero>()) {
                // Sorts the racers by their flags: not a bot is the player, a bot that is no boss
                // is the sinker. The boss is left out, and the test asserts both pointers before
                // RunUntil dereferences them.
                if (!racer->imbot)
                    player = racer;
                else if (!racer->imBoss)
                    sinker = racer;
            }
    }
    // Steps 1/60 s frames until done() or the time runs out; false on time-out.
    template <class F>
    bool RunUntil(F done, float seconds) {
        // The limit is in simulated time: 40 s allows 2400 steps, however long they take to run.
        // done() is asked after each step, so at least one frame passes even if it already holds.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            world.Step(1.f / 60.f);
            modesSeen[static_cast<size_t>(player->myHeroState.myState)] = true;
            // Latches: once the bot has been seen swimming, later modes do not clear it.
            sinkerSwam = sinkerSwam || sinker->myHeroState.myState == Mode::swim;
            if (done()) return true;
        }
        return false;
    }

    // Declared before world, so it is constructed first and destroyed last, and still captures
    // what the world logs while it is torn down.
    eng::LogCapture log;
    eng::World world;
    hero* player = nullptr;
    hero* sinker = nullptr;
    // Indexed by the mode's enum value, so a mode numbered 5 or higher would write past the end;
    // grow it together with the enum.
    bool modesSeen[5] = {};
    bool sinkerSwam = false;
};

TEST_F(racersDemo, PlayerJumpsTheFinishWhileABotSinksThenBurns) {
    ASSERT_NE(player, nullptr);
    ASSERT_NE(sinker, nullptr);
    ASSERT_TRUE(RunUntil([&] { return player->myState == hero::State::finalJump; }, 40.f));
    for (Mode m : {Mode::run, Mode::bike, Mode::surf, Mode::plane})
        EXPECT_TRUE(modesSeen[static_cast<size_t>(m)]) << "mode " << int(m);
    EXPECT_TRUE(sinkerSwam);
    EXPECT_TRUE(log.Contains("Player SET FINAL"));
    EXPECT_EQ(player->transform().parent(), nullptr);
    ASSERT_TRUE(player->_heroModel);
    EXPECT_TRUE(player->_heroModel->GetComponent<eng::Ragdoll>()->isRagdoll());
    // The final jump leaves the vehicle behind: the bike must have no parent and its body must be
    // non-kinematic, so physics moves it from here on.
    eng::GameObject* bike = player->myHeroState.mySO->transportObject.get();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->transform().parent(), nullptr);
    EXPECT_FALSE(bike->GetComponent<eng::RigidBody>()->isKinematic());

    // The bot left behind rides into the lava and burns: the race is lost.
    ASSERT_TRUE(RunUntil(
        [&] { return gameManager::Instance->myState == gameManager::State::loose; }, 30.f));
    EXPECT_EQ(sinker->myState, hero::State::die);
    // The player is already past the final jump, yet the lost race still gives it the loose state.
    EXPECT_EQ(player->myState, hero::State::loose);
}

// Where the player's ragdoll and the bots are after a seeded race.
struct RaceEnd {
    glm::vec3 ragdoll;
    std::vector<glm::vec3> racers;
};
// Seeds before the world exists, so random draws made while the scene loads are covered too. It
// plays 1320 steps and returns positions by value, because the world and its racers are destroyed
// on return.
RaceEnd RunSeededRace(uint64_t seed) {
    eng::LogCapture quiet;
    eng::Random::Seed(seed);
    eng::World world;
    world.LoadNow(kestrel::racersDemoScene::kName);
    for (int frame = 0; frame < 22 * 60; ++frame) world.Step(1.f / 60.f);
    RaceEnd end{gameManager::Instance->_hero->rootRigi->position(), {}};
    for (eng::GameObject* root : world.activeScene().RootObjects())
        if (auto* racer = root->GetComponentInChildren<hero>())
            end.racers.push_back(racer->transform().position());
    return end;
}

TEST(racersDemoSeed, SameSeedSameRaceBitForBit) {
    eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
    kestrel::sceneCatalog::RegisterAll();
    const RaceEnd first = RunSeededRace(11);
    // The second run shares the process with the first, so state left behind by the first world
    // would also show as a difference.
    const RaceEnd second = RunSeededRace(11);
    EXPECT_EQ(first.ragdoll, second.ragdoll);
    // Guards the comparison below, since two empty lists would compare equal. The positions are
    // compared exactly, without a tolerance.
    ASSERT_EQ(first.racers.size(), 3u);
    EXPECT_EQ(first.racers, second.racers);
}

}  // namespace
