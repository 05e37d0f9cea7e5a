#pragma once
// Clips for rigs in engine tests: a still pose away from the bind pose that keys every bone,
// and a walk whose limbs move every frame.
#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/rig/HumanoidBone.h"

namespace testClips {

constexpr int kStand = 0;
constexpr int kWalk = 1;

inline std::shared_ptr<const eng::AnimatorController> Controller() {
    using B = eng::HumanoidBone;
    // Every bone keyed, so the animator owns the whole pose: arms a little out and bent.
    auto standKey = [](B bone) -> glm::vec3 {
        switch (bone) {
            case B::LeftUpperArm:
                return {0.f, 0.f, -5.f};
            case B::RightUpperArm:
                return {0.f, 0.f, 5.f};
            case B::LeftLowerArm:
            case B::RightLowerArm:
                return {-10.f, 0.f, 0.f};
            default:
                return glm::vec3(0.f);
        }
    };
    auto stand = std::make_shared<eng::AnimationClip>("stand", 1.f, true);
    for (float t : {0.f, 1.f})
        for (int b = 0; b < eng::kHumanoidBoneCount; ++b)
            stand->Rotate(eng::BoneName(static_cast<B>(b)), t, standKey(static_cast<B>(b)));
    auto walk = std::make_shared<eng::AnimationClip>("walk", 0.8f, true);
    for (float t : {0.f, 0.4f, 0.8f}) {
        const float swing = t == 0.4f ? -1.f : 1.f;
        walk->Move(eng::BoneName(B::Pelvis), t, {0.f, t == 0.4f ? 0.04f : 0.f, 0.f});
        walk->Rotate(eng::BoneName(B::LeftUpperLeg), t, {-30.f * swing, 0.f, 0.f});
        walk->Rotate(eng::BoneName(B::RightUpperLeg), t, {30.f * swing, 0.f, 0.f});
        walk->Rotate(eng::BoneName(B::LeftLowerLeg), t, {swing > 0.f ? 40.f : 10.f, 0.f, 0.f});
        walk->Rotate(eng::BoneName(B::RightLowerLeg), t, {swing > 0.f ? 10.f : 40.f, 0.f, 0.f});
        walk->Rotate(eng::BoneName(B::LeftUpperArm), t, {25.f * swing, 0.f, -5.f});
        walk->Rotate(eng::BoneName(B::RightUpperArm), t, {-25.f * swing, 0.f, 5.f});
    }
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->SetClip(kStand, stand);
    controller->SetClip(kWalk, walk);
    return controller;
}

}  // namespace testClips
