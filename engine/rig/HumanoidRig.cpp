#include "engine/rig/HumanoidRig.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/rig/FullBodyIK.h"

namespace eng {

namespace {
// Bone offsets from their parents for a 1.75 m figure of average build; scaled by the look.
struct Proportions {
    float s, w;
    float foot() const { return 0.08f * s; }
    float lowerLeg() const { return 0.42f * s; }
    float upperLeg() const { return 0.42f * s; }
    float hipDrop() const { return 0.05f * s; }
    float hipSide() const { return 0.09f * s * w; }
    float pelvisHeight() const { return foot() + lowerLeg() + upperLeg() + hipDrop(); }
    float spine() const { return 0.10f * s; }
    float chest() const { return 0.18f * s; }
    float neck() const { return 0.26f * s; }
    float shoulderUp() const { return 0.19f * s; }
    float shoulderSide() const { return 0.20f * s * w; }
    float upperArm() const { return 0.28f * s; }
    float lowerArm() const { return 0.25f * s; }
};
}  // namespace

HumanoidRig* HumanoidRig::Build(std::string name, Transform* parent, const RigLook& look) {
    World& world = World::Current();
    world.BeginAwakeBatch();
    GameObject* model = GameObject::Create(std::move(name), parent);
    auto* rig = model->AddComponent<HumanoidRig>();
    rig->look_ = look;
    rig->BuildBones();
    auto* animator = model->AddComponent<Animator>();
    animator->rootBone = std::string(BoneName(HumanoidBone::Pelvis));
    animator->SetController(HumanoidClips::Controller());
    rig->animator_ = animator;
    auto* ik = model->AddComponent<FullBodyIK>();
    ik->LinkHumanoidBones();
    rig->ik_ = ik;
    world.EndAwakeBatch();
    return rig;
}

void HumanoidRig::BuildBones() {
    const Proportions p{look_.height / 1.75f, look_.build};
    auto make = [this](HumanoidBone bone, HumanoidBone parent, glm::vec3 offset) {
        Transform* under = bone == parent ? &transform() : this->bone(parent);
        GameObject* go = GameObject::Create(std::string(BoneName(bone)), under);
        go->transform().SetLocalPosition(offset);
        bones_[static_cast<int>(bone)] = &go->transform();
    };
    using B = HumanoidBone;
    make(B::Pelvis, B::Pelvis, {0.f, p.pelvisHeight(), 0.f});
    make(B::Spine, B::Pelvis, {0.f, p.spine(), 0.f});
    make(B::Chest, B::Spine, {0.f, p.chest(), 0.f});
    make(B::Head, B::Chest, {0.f, p.neck(), 0.f});
    for (const float side : {-1.f, 1.f}) {
        const bool left = side < 0.f;
        const B upperArm = left ? B::LeftUpperArm : B::RightUpperArm;
        const B lowerArm = left ? B::LeftLowerArm : B::RightLowerArm;
        const B upperLeg = left ? B::LeftUpperLeg : B::RightUpperLeg;
        const B lowerLeg = left ? B::LeftLowerLeg : B::RightLowerLeg;
        make(upperArm, B::Chest, {side * p.shoulderSide(), p.shoulderUp(), 0.f});
        make(lowerArm, upperArm, {0.f, -p.upperArm(), 0.f});
        make(left ? B::LeftHand : B::RightHand, lowerArm, {0.f, -p.lowerArm(), 0.f});
        make(upperLeg, B::Pelvis, {side * p.hipSide(), -p.hipDrop(), 0.f});
        make(lowerLeg, upperLeg, {0.f, -p.upperLeg(), 0.f});
        make(left ? B::LeftFoot : B::RightFoot, lowerLeg, {0.f, -p.lowerLeg(), 0.f});
    }
}

}  // namespace eng
