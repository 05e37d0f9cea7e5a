// Per-frame cost of a race's three characters: animated with all five IK effectors pinned,
// and as ragdolls lying on the ground after the finish.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rig/HumanoidRig.h"
#include "racers/heroClips.h"

namespace {

// Building the world and the rigs happens before the loop, so only the steps are timed. Each
// iteration is one 1/60 s step of the whole world, which makes the result the cost of all three
// characters together.
void RigFrame(benchmark::State& state) {
    eng::World world;
    eng::GameObject* anchors = eng::GameObject::Create("anchors");
    for (int i = 0; i < 3; ++i) {
        eng::HumanoidRig* rig = eng::HumanoidRig::Build("racer", nullptr, eng::RigLook::Preset(i),
                                                        kestrel::heroClips::Controller());
        const glm::vec3 base{2.f * static_cast<float>(i), 0.f, 0.f};
        rig->transform().SetPosition(base);
        rig->animator()->SetInteger(kestrel::heroClips::kParameter,
                                    static_cast<int>(kestrel::heroClips::Anim::rideBike));
        eng::FullBodyIK* ik = rig->ik();
        // Paired by index with the effectors array below, so the two must keep the same order:
        // entry 0 is the left hand's target, entry 4 the body's. Offsets are relative to the
        // racer's base, so racer 2, at x = 4, gets its left hand target at x = 3.8.
        const glm::vec3 offsets[] = {{-0.2f, 1.1f, 0.5f},
                                     {0.2f, 1.1f, 0.5f},
                                     {-0.15f, 0.3f, 0.2f},
                                     {0.15f, 0.3f, 0.2f},
                                     {0.f, 0.85f, -0.1f}};
        eng::FullBodyIK::Effector* effectors[] = {&ik->leftHand, &ik->rightHand, &ik->leftFoot,
                                                  &ik->rightFoot, &ik->body};
        for (int e = 0; e < 5; ++e) {
            // The targets hang under a separate object, not under the rig, so the animation cannot
            // carry them along and the solver keeps pulling against fixed points.
            eng::GameObject* anchor = eng::GameObject::Create("anchor", &anchors->transform());
            anchor->transform().SetPosition(base + offsets[e]);
            effectors[e]->target = &anchor->transform();
            effectors[e]->positionWeight = 1.f;
        }
    }
    for (auto _ : state) world.Step(1.f / 60.f);
}
BENCHMARK(RigFrame);

void RagdollFrame(benchmark::State& state) {
    eng::World world;
    eng::GameObject* ground = eng::GameObject::Create("ground");
    // A box 1 high centred at y = -0.5 has its top face at y = 0.
    ground->transform().SetPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<eng::BoxCollider>()->SetSize({40.f, 1.f, 40.f});
    for (int i = 0; i < 3; ++i) {
        eng::HumanoidRig* rig = eng::HumanoidRig::Build("racer", nullptr, eng::RigLook::Preset(i),
                                                        kestrel::heroClips::Controller());
        // Each rig starts 0.5 above the ground, and nothing steps the world before the loop, so
        // the first measured iterations include the drop.
        rig->transform().SetPosition({2.f * static_cast<float>(i), 0.5f, 0.f});
        rig->ragdoll()->EnableRagdoll();
    }
    for (auto _ : state) world.Step(1.f / 60.f);
}
BENCHMARK(RagdollFrame);

}  // namespace
