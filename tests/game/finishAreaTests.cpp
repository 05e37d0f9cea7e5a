// The finish area's force sphere, what its multiplier volumes meet, and the one-shot timer of
// effect objects.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/physicsLayers.h"
#include "scenes/effectTemplates.h"
#include "vehicles/forceSphere.h"
#include "vehicles/oneShot.h"

namespace {

constexpr float kFrame = 0.02f;

class forceSphereTest : public ::testing::Test {
  protected:
    eng::World world;
    // Declared after world, since members are built in that order and the sphere's object needs a
    // world to be created in.
    eng::GameObject* sphere = MakeSphere();

    static eng::GameObject* MakeSphere() {
        eng::GameObject* o = eng::GameObject::Create("Force Sphere");
        auto* shape = o->AddComponent<eng::SphereCollider>();
        shape->SetRadius(2.f);
        shape->SetTrigger(true);
        o->AddComponent<kestrel::forceSphere>();
        return o;
    }
    // A block without gravity, so its velocity shows every push it got.
    eng::RigidBody* Block(glm::vec3 at, bool kinematic,
                          int layer = kestrel::physicsLayers::kPushableBlock) {
        eng::GameObject* o = eng::GameObject::Create("Block");
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        o->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(0.5f));
        auto* body = o->AddComponent<eng::RigidBody>();
        body->SetUseGravity(false);
        body->SetKinematic(kinematic);
        return body;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

TEST_F(forceSphereTest, PushesAKinematicBlockOutwardAndForwardOnce) {
    eng::RigidBody* block = Block({1.f, 0.f, 0.f}, true);
    Frames(2);
    // The push turns the block dynamic, and that is also what keeps it from being pushed again:
    // the sphere takes kinematic blocks.
    ASSERT_FALSE(block->isKinematic());
    // Outward (+X, unit) plus the sphere's forward (+Z), times 10, on a 1 kg block.
    const glm::vec3 pushed = block->velocity();
    EXPECT_NEAR(pushed.x, 10.f, 0.3f);
    EXPECT_NEAR(pushed.z, 10.f, 0.3f);
    EXPECT_NEAR(pushed.y, 0.f, 0.3f);

    // The block flies out and the sphere catches it again: it is dynamic now and ignored.
    Frames(30);
    // 0.6 s at about 10 units a second has carried the block some 6 units along X and Z, well out
    // of the radius of 2, so putting the sphere back on it makes a new entry.
    sphere->transform().SetPosition(block->transform().position() + glm::vec3(0.5f, 0.f, 0.f));
    const glm::vec3 before = block->velocity();
    Frames(3);
    EXPECT_NEAR(glm::length(block->velocity() - before), 0.f, 0.05f);
}

TEST_F(forceSphereTest, IgnoresDynamicBodiesAndOtherLayers) {
    // Both blocks start one unit from the centre, inside the radius of 2, so it is their body type
    // or layer that spares them.
    eng::RigidBody* dynamicBlock = Block({0.f, 0.f, 1.f}, false);
    eng::RigidBody* otherLayer = Block({0.f, 1.f, 0.f}, true, 0);
    Frames(3);
    EXPECT_NEAR(glm::length(dynamicBlock->velocity()), 0.f, 0.01f);
    // The sphere turns a block dynamic when it pushes it, so staying kinematic is the sign that
    // this one was ignored.
    EXPECT_TRUE(otherLayer->isKinematic());
}

// A multiplier volume of the finish, on its layer, with the game's collision matrix.
struct CubeMeetCase {
    // Becomes the test's suffix, so it must be unique in the list and hold just letters, digits
    // and underscores.
    const char* name;
    int layer;
    bool meets;
};

class multiplierCubeMeets : public ::testing::TestWithParam<CubeMeetCase> {};

class entries : public eng::Behaviour {
  public:
    int count = 0;
    void OnTriggerEnter(eng::Collider&) override { ++count; }
};

TEST_P(multiplierCubeMeets, OnlyThePlayersRagdoll) {
    eng::World world;
    kestrel::physicsLayers::SetCollisionMatrix();
    eng::GameObject* cube = eng::GameObject::Create("Multiplier Cube");
    cube->SetLayer(kestrel::physicsLayers::kMultiplierCube);
    auto* volume = cube->AddComponent<eng::BoxCollider>();
    volume->SetSize({4.f, 1.f, 4.f});
    volume->SetTrigger(true);
    auto* seen = cube->AddComponent<entries>();
    eng::GameObject* part = eng::GameObject::Create("Part");
    part->SetLayer(GetParam().layer);
    part->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(0.5f));
    // Kinematic, so the part stays at the origin inside the volume. Three steps later a count of 1
    // also shows that resting there does not enter again.
    part->AddComponent<eng::RigidBody>()->SetKinematic(true);
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    EXPECT_EQ(seen->count, GetParam().meets ? 1 : 0);
}

// The one layer here that meets the cube, kCubeCounter, is the layer the course tests give their
// counted part.
INSTANTIATE_TEST_SUITE_P(
    Layers, multiplierCubeMeets,
    ::testing::Values(CubeMeetCase{"players_ragdoll", kestrel::physicsLayers::kCubeCounter, true},
                      CubeMeetCase{"bots_ragdoll", kestrel::physicsLayers::kBotRagdoll, false},
                      CubeMeetCase{"path_movement", kestrel::physicsLayers::kDefault, false},
                      CubeMeetCase{"racer_body", kestrel::physicsLayers::kRacerBody, false},
                      CubeMeetCase{"ground_sensor", kestrel::physicsLayers::kGroundSensor, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Added by hand, the object is destroyed when its second is over; objects from Spawn are switched
// off and kept, as the test further down checks.
TEST(oneShotTest, RemovesItsObjectAfterOneSecondOfGameTime) {
    eng::World world;
    eng::GameObject* effect = eng::GameObject::Create("Effect");
    effect->AddComponent<kestrel::oneShot>();
    eng::Ref<eng::GameObject> alive = effect;
    eng::Time::timeScale = 0.5f;
    // 1.9 s of real time is 0.95 s of game time.
    for (int i = 0; i < 95; ++i) world.Step(kFrame);
    EXPECT_TRUE(alive);
    // 101 steps of 0.02 s at half speed make 1.01 s of game time.
    for (int i = 0; i < 6; ++i) world.Step(kFrame);
    EXPECT_FALSE(alive);
    // timeScale is static and would slow the tests after this one.
    eng::Time::timeScale = 1.f;
}

// Every particle of the effect's burst, at the place it was spawned.
void ExpectBurstAt(eng::GameObject& effect, glm::vec3 place, int count) {
    // Has to run before the next step, while the particles are still where the burst put them. A
    // failed ASSERT leaves this helper but not the calling test.
    const auto* particles = effect.GetComponent<eng::ParticleSystem>();
    ASSERT_TRUE(particles);
    EXPECT_EQ(particles->particleCount(), count);
    for (const auto& p : particles->particles()) EXPECT_LT(glm::distance(p.position, place), 1e-3f);
}

struct SpawnCase {
    const char* name;
    const char* effect;
    // An effect of another kind, spawned while an instance of the first is at rest to show that
    // the kinds are not mixed.
    const char* other;
    int burst;
};

class oneShotSpawn : public ::testing::TestWithParam<SpawnCase> {
  protected:
    eng::World world;
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest step: 1.1 / 0.02 may come out just under 55, and the
        // cast alone would then give 54.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) world.Step(kFrame);
    }
};

TEST_P(oneShotSpawn, BurstsWhereItIsPutAndIsTakenOutAgainAsNew) {
    const SpawnCase c = GetParam();
    kestrel::effectTemplates::Register();
    const glm::quat still(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 first(10.f, 2.f, 30.f), second(-40.f, 1.f, 5.f);
    eng::GameObject* effect = kestrel::oneShot::Spawn(c.effect, first, still);
    ASSERT_TRUE(effect);
    ExpectBurstAt(*effect, first, c.burst);
    // One still showing is not taken.
    eng::GameObject* overlapping = kestrel::oneShot::Spawn(c.effect, second, still);
    EXPECT_NE(overlapping, effect);

    Seconds(1.1f);
    eng::Ref<eng::GameObject> kept = effect;
    ASSERT_TRUE(kept);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_NE(kestrel::oneShot::Spawn(c.other, first, still), effect);

    // Two instances of this effect are at rest now, effect and overlapping, and the earlier one is
    // expected back.
    EXPECT_EQ(kestrel::oneShot::Spawn(c.effect, second, still), effect);
    EXPECT_TRUE(effect->activeInHierarchy());
    ExpectBurstAt(*effect, second, c.burst);
    // Its second life lasts a second too: its Start ran again.
    Seconds(0.9f);
    EXPECT_TRUE(effect->activeSelf());
    // 0.9 s and then 1.1 s into the second life bracket one second, so a timer that kept its old
    // count would have ended it too soon.
    Seconds(0.2f);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(kept);
}

INSTANTIATE_TEST_SUITE_P(Effects, oneShotSpawn,
                         ::testing::Values(SpawnCase{"switch", kestrel::effectTemplates::kSwitch,
                                                     kestrel::effectTemplates::kCoin, 30},
                                           SpawnCase{"coin", kestrel::effectTemplates::kCoin,
                                                     kestrel::effectTemplates::kSwitch, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
