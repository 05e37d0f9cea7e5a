// One physics step of a level-like scene: three racers driven along the course, about 150
// static and kinematic colliders (road, ground triggers, coins, rocks, parked props), and a
// finish stack of 60 blocks that are pushed and tumbling. Reports microseconds per step and
// heap allocations per step.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/allocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/physicsLayers.h"

namespace {

using eng::GameObject;
using eng::Physics;
using eng::RigidBody;

constexpr float kStep = 0.02f;

// A static or kinematic box of the course.
struct Prop {
    glm::vec3 position;
    glm::vec3 size;
    int layer = 0;
    bool trigger = false;
    bool kinematic = false;
};

GameObject* Build(const Prop& p, eng::Transform* parent = nullptr) {
    auto* o = GameObject::Create("prop", parent);
    o->SetLayer(p.layer);
    o->transform().SetPosition(p.position);
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->SetSize(p.size);
    box->SetTrigger(p.trigger);
    if (p.kinematic) o->AddComponent<RigidBody>()->SetKinematic(true);
    return o;
}

struct Level {
    std::vector<RigidBody*> racers;
    std::vector<RigidBody*> blocks;

    Level() {
        for (int i = 0; i < 50; ++i)  // road segments
            Build({{0, -0.5f, 10.f * static_cast<float>(i)}, {8, 1, 10}});
        for (int i = 0; i < 30; ++i)  // ground triggers and speed zones
            Build({{0, 1, 15.f * static_cast<float>(i)}, {8, 4, 0.5f}, 0, true});
        for (int i = 0; i < 20; ++i) {  // coins
            auto* coin = GameObject::Create("coin");
            coin->transform().SetPosition({0, 1, 20.f * static_cast<float>(i) + 5.f});
            coin->AddComponent<eng::SphereCollider>()->SetTrigger(true);
        }
        for (int i = 0; i < 20; ++i)  // rocks beside the road
            Build({{3.f, 0.5f, 25.f * static_cast<float>(i)},
                   {1, 1, 1},
                   kestrel::physicsLayers::kRock});
        for (int i = 0; i < 30; ++i)  // parked kinematic props
            Build({{-3.f, 0.5f, 16.f * static_cast<float>(i)}, {1, 1, 1}, 0, false, true});
        for (int i = 0; i < 3; ++i) {  // racers: body, ground sensor, rider collider
            auto* racer = GameObject::Create("racer");
            racer->transform().SetPosition({-2.f + 2.f * static_cast<float>(i), 0.6f, 0});
            auto* rb = racer->AddComponent<RigidBody>();
            rb->SetConstraints(eng::RigidbodyConstraints::FreezeRotationX |
                               eng::RigidbodyConstraints::FreezeRotationZ);
            Build({racer->transform().position(),
                   {0.6f, 0.6f, 0.6f},
                   kestrel::physicsLayers::kGroundSensor},
                  &racer->transform());
            auto* body = GameObject::Create("body", &racer->transform());
            body->SetLayer(kestrel::physicsLayers::kRacerBody);
            body->transform().SetLocalPosition({0, 1, 0});
            body->AddComponent<eng::CapsuleCollider>()->SetTrigger(true);
            racers.push_back(rb);
        }
        for (int i = 0; i < 60; ++i) {  // the finish stack, kinematic until pushed
            const float x = static_cast<float>(i % 6) - 2.5f;
            const float y = 0.5f + static_cast<float>(i / 6 % 5);
            const float z = 490.f + static_cast<float>(i / 30);
            auto* block = Build({{x, y, z},
                                 {0.95f, 0.95f, 0.95f},
                                 kestrel::physicsLayers::kPushableBlock,
                                 false,
                                 true});
            blocks.push_back(block->GetComponent<RigidBody>());
        }
    }

    void Drive(float z) {
        for (RigidBody* r : racers) {
            // Path following: steer toward a point ahead, as the path movement does.
            const glm::vec3 target(r->position().x, 0.6f, z);
            r->SetVelocity((target - r->position()) * 5.f);
        }
    }
    void Push() {
        for (RigidBody* b : blocks) {
            b->SetKinematic(false);
            b->AddForce({0, 3, 5}, eng::ForceMode::Impulse);
        }
    }
};

void PhysicsStep(benchmark::State& state, bool tumbling) {
    eng::World world;
    Level level;
    auto& physics = world.GetOrCreateSystem<eng::PhysicsWorld>();
    physics.Sync();
    if (tumbling) level.Push();
    float z = 0.f;
    long steps = 0;
    long allocationsBefore = 0;
    for (auto _ : state) {
        if (steps == 10) allocationsBefore = allocations.load();
        z = z > 480.f ? 0.f : z + 0.3f;
        level.Drive(z);
        // Keep the stack tumbling: knock it up again before it settles.
        if (tumbling && steps % 50 == 0)
            for (RigidBody* b : level.blocks) b->AddForce({0, 4, 0}, eng::ForceMode::Impulse);
        physics.FixedStep(kStep);
        ++steps;
    }
    if (steps > 10)
        state.counters["allocs/step"] =
            static_cast<double>(allocations.load() - allocationsBefore) /
            static_cast<double>(steps - 10);
}

void BM_PhysicsStepRacing(benchmark::State& state) { PhysicsStep(state, false); }
void BM_PhysicsStepAfterPush(benchmark::State& state) { PhysicsStep(state, true); }

BENCHMARK(BM_PhysicsStepRacing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepAfterPush)->Unit(benchmark::kMicrosecond);

}  // namespace
