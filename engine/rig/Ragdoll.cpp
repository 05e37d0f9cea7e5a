/*
 * Gives a humanoid physics bodies for its main parts and moves its bones between animation and
 * simulation. BuildHumanoid fills two lists in step: part 0 is the pelvis, and each later part i
 * is the child of joint i - 1. While the ragdoll is off, LateUpdate measures the pelvis velocity;
 * EnableRagdoll stops the animator and IK, lays the bodies over the current pose and hands them
 * that velocity. While it is on, Update turns the bones as the bodies are, until DisableRagdoll
 * gives them back.
 */
#include "engine/rig/Ragdoll.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rig/FullBodyIK.h"
#include "engine/rig/HumanoidRig.h"

namespace eng {

namespace {
using B = HumanoidBone;

enum class Shape { Box, Sphere, Capsule };
// The spine, hands and feet have no row in the list, so they get no body and keep their last local
// pose under the bone above them.
struct PartSpec {
    B bone;
    int parent;  // index into the part list, -1 for the pelvis
    Shape shape;
    float mass;  // kilograms for a 1.75 m figure
    B next;      // a limb's next bone, where the part ends
    // Degrees the part may swing away from its pose when the ragdoll takes over, and twist
    // about itself. Knees and elbows barely twist.
    float swing, twist;
};
// Parents come before their children, so bones can be placed in list order.
constexpr PartSpec kParts[] = {
    {B::Pelvis, -1, Shape::Box, 10.f, B::Pelvis, 0.f, 0.f},
    {B::Chest, 0, Shape::Box, 15.f, B::Chest, 30.f, 20.f},
    {B::Head, 1, Shape::Sphere, 5.f, B::Head, 40.f, 30.f},
    {B::LeftUpperArm, 1, Shape::Capsule, 2.5f, B::LeftLowerArm, 80.f, 40.f},
    {B::LeftLowerArm, 3, Shape::Capsule, 2.f, B::LeftHand, 70.f, 5.f},
    {B::RightUpperArm, 1, Shape::Capsule, 2.5f, B::RightLowerArm, 80.f, 40.f},
    {B::RightLowerArm, 5, Shape::Capsule, 2.f, B::RightHand, 70.f, 5.f},
    {B::LeftUpperLeg, 0, Shape::Capsule, 7.f, B::LeftLowerLeg, 60.f, 20.f},
    {B::LeftLowerLeg, 7, Shape::Capsule, 5.f, B::LeftFoot, 65.f, 5.f},
    {B::RightUpperLeg, 0, Shape::Capsule, 7.f, B::RightLowerLeg, 60.f, 20.f},
    {B::RightLowerLeg, 9, Shape::Capsule, 5.f, B::RightFoot, 65.f, 5.f},
};
}  // namespace

void Ragdoll::BuildHumanoid(const HumanoidRig& rig) {
    animator_ = rig.animator();
    ik_ = rig.ik();
    const RigLook& look = rig.look();
    const float s = look.height / 1.75f;
    const float w = look.build;
    parts_.clear();
    joints_.clear();
    for (const PartSpec& spec : kParts) {
        Transform* bone = rig.bone(spec.bone);
        Part part;
        part.bone = bone;
        // Sizes in the bone's space. Limbs run from just below their joint to the next one
        // (the lower limbs on to the fingertips and soles); the gaps keep neighbours apart.
        glm::vec3 box{0.f};
        float radius = 0.f, height = 0.f;
        switch (spec.bone) {
            case B::Pelvis:
                box = glm::vec3(0.28f * w, 0.14f, 0.2f * w) * s;
                part.centre = {0.f, 0.01f * s, 0.f};
                break;
            case B::Chest:
                box = glm::vec3(0.26f * w, 0.26f, 0.2f * w) * s;
                part.centre = {0.f, 0.12f * s, 0.f};
                break;
            case B::Head:
                radius = 0.11f * s * look.headSize;
                part.centre = {0.f, 0.13f * s * look.headSize, 0.f};
                break;
            default: {
                const bool arm = spec.bone == B::LeftUpperArm || spec.bone == B::RightUpperArm ||
                                 spec.bone == B::LeftLowerArm || spec.bone == B::RightLowerArm;
                const bool lower = spec.bone == B::LeftLowerArm || spec.bone == B::RightLowerArm ||
                                   spec.bone == B::LeftLowerLeg || spec.bone == B::RightLowerLeg;
                // The limb's length is the distance to the next bone. A lower arm at 1.75 m gets
                // 0.25 + 0.09 - 0.03 = 0.31 as height and a centre at -0.185, so it runs from 0.03
                // below the elbow to 0.34, the end of the hand.
                const float length = glm::length(rig.bone(spec.next)->localPosition());
                const float gap = (arm ? 0.03f : 0.04f) * s;
                const float extension = lower ? (arm ? 0.09f : 0.08f) * s : 0.f;
                radius = (arm ? (lower ? 0.04f : 0.045f) : (lower ? 0.055f : 0.07f)) * s * w;
                // The height never drops below the diameter, so a very broad build ends at a
                // sphere.
                height = std::max(length + extension - gap, 2.f * radius);
                part.centre = {0.f, -(gap + height * 0.5f), 0.f};
                break;
            }
        }

        // Only the pelvis body sits on its own bone. The others get holder objects under the
        // model, so body and bone can be placed separately; a holder is made inactive before its
        // components are added and stays so until EnableRagdoll.
        GameObject* holder = &bone->gameObject();
        if (spec.parent >= 0) {
            holder =
                GameObject::Create("Ragdoll " + std::string(BoneName(spec.bone)), &transform());
            holder->SetActive(false);
        }
        Collider* collider = nullptr;
        switch (spec.shape) {
            case Shape::Box: {
                auto* c = holder->AddComponent<BoxCollider>();
                c->SetSize(box);
                collider = c;
                break;
            }
            case Shape::Sphere: {
                auto* c = holder->AddComponent<SphereCollider>();
                c->SetRadius(radius);
                collider = c;
                break;
            }
            case Shape::Capsule: {
                auto* c = holder->AddComponent<CapsuleCollider>();
                c->SetRadius(radius);
                c->SetHeight(height);
                collider = c;
                break;
            }
        }
        auto* body = holder->AddComponent<RigidBody>();
        // Mass grows linearly with height: the parts add up to 63 kg at 1.75 m and about 56 kg at
        // 1.55 m.
        const float mass = spec.mass * s;
        body->SetMass(mass);
        body->SetAngularDrag(0.8f);
        body->SetMaxAngularVelocity(30.f);
        if (spec.parent < 0) {
            // The pelvis body rides the animation until the ragdoll is switched on.
            collider->SetCenter(part.centre);
            // The offset now lives in the collider, so the body's origin is the bone's own. Zero
            // here lets the placing and joint code treat the pelvis like any other part.
            part.centre = glm::vec3(0.f);
            collider->SetEnabled(false);
            body->SetKinematic(true);
        }
        part.body = body;
        part.collider = collider;
        if (spec.parent >= 0) {
            // The joint sits at this bone's origin and twists about the bone; its rest pose is
            // the pose the ragdoll takes over.
            auto* joint = holder->AddComponent<CharacterJoint>();
            joint->SetConnectedBody(parts_[spec.parent].body.get());
            // The body's origin is the part's centre, so seen from there the bone's origin is the
            // centre negated: 0.185 up for that lower arm.
            joint->SetAnchor(-part.centre);
            joint->SetAxis(spec.shape == Shape::Capsule ? glm::vec3(0.f, -1.f, 0.f)
                                                        : glm::vec3(0.f, 1.f, 0.f));
            joint->SetSwingLimit(spec.swing);
            joint->SetTwistLimit(spec.twist);
            // The part itself is pushed after this, so parts_.size() is the index it is about to
            // get. Update counts on this pairing of joint i - 1 with part i.
            joints_.push_back({spec.parent, static_cast<int>(parts_.size())});
        }
        parts_.push_back(part);
    }
}

RigidBody* Ragdoll::rootBody() const { return parts_.empty() ? nullptr : parts_[0].body.get(); }

void Ragdoll::SetLayer(int layer) {
    for (const Part& part : parts_)
        if (Collider* c = part.collider.get()) c->gameObject().SetLayer(layer);
}

// Lays the bodies over the bones as they stand now and takes the joint anchors from that pose.
// Part 0 is skipped, as its body already sits on its bone.
void Ragdoll::PlacePartsAtBones() {
    for (size_t i = 1; i < parts_.size(); ++i) {
        const Transform* bone = parts_[i].bone.get();
        RigidBody* body = parts_[i].body.get();
        if (!bone || !body) continue;
        body->transform().SetPositionAndRotation(bone->TransformPoint(parts_[i].centre),
                                                 bone->rotation());
    }
    // Each joint's pivot is the child bone's origin, as the pose has it now.
    for (Joint& j : joints_) {
        const Transform* parent = parts_[j.parent].bone.get();
        const Transform* child = parts_[j.child].bone.get();
        if (!parent || !child) continue;
        const glm::vec3 pivot = child->position();
        // Anchors are world lengths turned into the body's frame. The chest's pivot is measured
        // from the pelvis, so whatever bend the spine has at this moment is folded in.
        j.parentAnchor = glm::inverse(parent->rotation()) *
                         (pivot - parent->TransformPoint(parts_[j.parent].centre));
        j.childAnchor = glm::inverse(child->rotation()) *
                        (pivot - child->TransformPoint(parts_[j.child].centre));
    }
}

// The order matters: animator and IK stop first, then the bodies take the pose, and only then are
// they released. A second call while on does nothing, so the saved enabled flags are not
// overwritten.
void Ragdoll::EnableRagdoll() {
    if (active_ || parts_.empty()) return;
    active_ = true;
    if (Animator* a = animator_.get()) {
        animatorWasEnabled_ = a->enabled();
        a->SetEnabled(false);
    }
    if (FullBodyIK* ik = ik_.get()) {
        ikWasEnabled_ = ik->enabled();
        ik->SetEnabled(false);
    }
    PlacePartsAtBones();
    for (size_t i = 0; i < parts_.size(); ++i) {
        RigidBody* body = parts_[i].body.get();
        if (!body) continue;
        if (i == 0) {
            if (Collider* c = parts_[0].collider.get()) c->SetEnabled(true);
            body->SetKinematic(false);
        } else {
            body->gameObject().SetActive(true);
        }
        // The parts carry on with the motion the character had.
        body->SetVelocity(rootVelocity_);
    }
}

// The animator and IK get back the enabled state they had, which may be off; the animator's pose
// is applied once either way.
void Ragdoll::DisableRagdoll() {
    if (!active_) return;
    active_ = false;
    for (size_t i = 0; i < parts_.size(); ++i) {
        RigidBody* body = parts_[i].body.get();
        if (!body) continue;
        if (i == 0) {
            body->SetKinematic(true);
            if (Collider* c = parts_[0].collider.get()) c->SetEnabled(false);
        } else {
            body->gameObject().SetActive(false);
        }
    }
    if (FullBodyIK* ik = ik_.get()) ik->SetEnabled(ikWasEnabled_);
    if (Animator* a = animator_.get()) {
        a->SetEnabled(animatorWasEnabled_);
        a->ApplyPose();
    }
    // The next LateUpdate then only records the pelvis position, so the jump from the fallen pose
    // to the animated one is not taken for velocity.
    hasLastRoot_ = false;
}

void Ragdoll::Update() {
    if (!active_) return;
    // The bones hang from the pelvis joint by joint, each turned as its body is.
    for (size_t i = 1; i < parts_.size(); ++i) {
        const Joint& joint = joints_[i - 1];
        const Part& parent = parts_[joint.parent];
        Transform* bone = parts_[i].bone.get();
        const Transform* parentBone = parent.bone.get();
        const RigidBody* body = parts_[i].body.get();
        if (!bone || !parentBone || !body) continue;
        const glm::quat turn = parentBone->rotation();
        const glm::vec3 scale = body->transform().lossyScale();
        // The position follows from the parent bone, placed earlier in this loop, and not from the
        // body, so drift in a joint does not show. For the lower arm at 1.75 m, centre -0.155 plus
        // anchor -0.125 puts the elbow 0.28 below the shoulder.
        bone->SetPositionAndRotation(
            parentBone->position() + turn * (parent.centre * scale + joint.parentAnchor),
            body->transform().rotation());
    }
}

// Keeps the pelvis velocity current for EnableRagdoll: 0.1 m in a 0.02 s frame gives 5 m/s. A zero
// delta skips the division and keeps the last velocity.
void Ragdoll::LateUpdate() {
    if (active_ || parts_.empty()) return;
    const Transform* pelvis = parts_[0].bone.get();
    if (!pelvis) return;
    const glm::vec3 position = pelvis->position();
    if (hasLastRoot_ && Time::deltaTime > 0.f)
        rootVelocity_ = (position - lastRootPosition_) / Time::deltaTime;
    lastRootPosition_ = position;
    hasLastRoot_ = true;
}

// Compares where the two bodies of a joint each put the shared pivot. The anchors come from the
// last PlacePartsAtBones, so the result has meaning only once the ragdoll has been enabled.
float Ragdoll::JointError() const {
    float worst = 0.f;
    for (const Joint& j : joints_) {
        const RigidBody* a = parts_[j.parent].body.get();
        const RigidBody* b = parts_[j.child].body.get();
        if (!a || !b) continue;
        const Transform& ta = a->transform();
        const Transform& tb = b->transform();
        const glm::vec3 pa = ta.position() + ta.rotation() * j.parentAnchor;
        const glm::vec3 pb = tb.position() + tb.rotation() * j.childAnchor;
        worst = std::max(worst, glm::length(pb - pa));
    }
    return worst;
}

}  // namespace eng
