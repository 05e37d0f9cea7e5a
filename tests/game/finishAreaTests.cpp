// The finish area's force sphere and the one-shot timer of effect objects.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/physicsLayers.h"
#include "vehicles/forceSphere.h"
#include "vehicles/oneShot.h"

namespace {

constexpr float kFrame = 0.02f;

class forceSphereTest : public ::testing::Test {
  protected:
    eng::World world;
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
    ASSERT_FALSE(block->isKinematic());
    // Outward (+X, unit) plus the sphere's forward (+Z), times 10, on a 1 kg block.
    const glm::vec3 pushed = block->velocity();
    EXPECT_NEAR(pushed.x, 10.f, 0.3f);
    EXPECT_NEAR(pushed.z, 10.f, 0.3f);
    EXPECT_NEAR(pushed.y, 0.f, 0.3f);

    // The block flies out and the sphere catches it again: it is dynamic now and ignored.
    Frames(30);
    sphere->transform().SetPosition(block->transform().position() + glm::vec3(0.5f, 0.f, 0.f));
    const glm::vec3 before = block->velocity();
    Frames(3);
    EXPECT_NEAR(glm::length(block->velocity() - before), 0.f, 0.05f);
}

TEST_F(forceSphereTest, IgnoresDynamicBodiesAndOtherLayers) {
    eng::RigidBody* dynamicBlock = Block({0.f, 0.f, 1.f}, false);
    eng::RigidBody* otherLayer = Block({0.f, 1.f, 0.f}, true, 0);
    Frames(3);
    EXPECT_NEAR(glm::length(dynamicBlock->velocity()), 0.f, 0.01f);
    EXPECT_TRUE(otherLayer->isKinematic());
}

TEST(oneShotTest, RemovesItsObjectAfterOneSecondOfGameTime) {
    eng::World world;
    eng::GameObject* effect = eng::GameObject::Create("Effect");
    effect->AddComponent<kestrel::oneShot>();
    eng::Ref<eng::GameObject> alive = effect;
    eng::Time::timeScale = 0.5f;
    // 1.9 s of real time is 0.95 s of game time.
    for (int i = 0; i < 95; ++i) world.Step(kFrame);
    EXPECT_TRUE(alive);
    for (int i = 0; i < 6; ++i) world.Step(kFrame);
    EXPECT_FALSE(alive);
    eng::Time::timeScale = 1.f;
}

}  // namespace
