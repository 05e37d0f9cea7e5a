// Racers' ragdolls in a real level: a racer that dies on the course lies on its floor.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/gameManager.h"
#include "game/physicsLayers.h"
#include "racers/hero.h"
#include "saveFolderTest.h"
#include "scenes/sceneCatalog.h"
#include "servicesSettingsScope.h"

namespace {

class racerRagdoll : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
        world.LoadNow("Loading");
        for (int i = 0; i < 600 && !kestrel::gameManager::Instance; ++i) Frame();
        for (int i = 0; i < 10; ++i) Frame();  // the level's start-up actions
    }
    std::vector<kestrel::hero*> Racers() {
        std::vector<kestrel::hero*> found;
        for (eng::GameObject* root : world.activeScene().RootObjects())
            if (auto* racer = root->GetComponentInChildren<kestrel::hero>()) found.push_back(racer);
        return found;
    }
    servicesSettingsScope noConsentDialog;
};

// The player's ragdoll and the bots' alike: none drops through the course's floor.
TEST_F(racerRagdoll, DeadRacersLieOnTheCourseFloor) {
    ASSERT_NE(kestrel::gameManager::Instance, nullptr);
    const std::vector<kestrel::hero*> racers = Racers();
    ASSERT_EQ(racers.size(), 3u);
    for (kestrel::hero* racer : racers) {
        ASSERT_TRUE(racer->rootRigi) << racer->gameObject().name();
        racer->SetState(kestrel::hero::State::die);
    }
    for (int i = 0; i < 180; ++i) Frame();
    for (kestrel::hero* racer : racers)
        EXPECT_GT(racer->rootRigi->position().y, -1.f)
            << (racer->imbot ? "bot " : "player ") << racer->gameObject().name();
}

// Bots land on the multiplier blocks too, but only the player's landing may count.
TEST_F(racerRagdoll, OnlyThePlayersRagdollIsCountedByTheBlocks) {
    const std::vector<kestrel::hero*> racers = Racers();
    ASSERT_EQ(racers.size(), 3u);
    for (kestrel::hero* racer : racers) {
        ASSERT_TRUE(racer->rootRigi);
        const int layer = racer->rootRigi->gameObject().layer();
        if (racer->imbot)
            EXPECT_NE(layer, kestrel::physicsLayers::kCubeCounter) << racer->gameObject().name();
        else
            EXPECT_EQ(layer, kestrel::physicsLayers::kCubeCounter);
    }
}

}  // namespace
