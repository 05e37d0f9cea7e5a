#include "engine/rig/Ragdoll.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rig/FullBodyIK.h"
#include "engine/rig/HumanoidRig.h"
#include "engine/rig/RagdollSystem.h"

namespace eng {

namespace {
using B = HumanoidBone;

// Share of the joint error corrected per step, and the fastest correction allowed. The
// physics step solves contacts after the joints, so a landing pulls the parts apart for a few
// steps; the joints close again within a few tenths of a second.
constexpr float kJointStiffness = 0.8f;
constexpr float kMaxCorrection = 10.f;
constexpr int kSolverIterations = 8;

glm::mat3 Skew(const glm::vec3& r) {
    return glm::mat3(glm::vec3(0.f, r.z, -r.y), glm::vec3(-r.z, 0.f, r.x),
                     glm::vec3(r.y, -r.x, 0.f));
}

// Bullet gives a body the inertia of its shape's bounding box.
glm::vec3 InverseBoxInertia(float mass, const glm::vec3& box) {
    const glm::vec3 sq = box * box;
    const glm::vec3 inertia = mass / 12.f * glm::vec3(sq.y + sq.z, sq.x + sq.z, sq.x + sq.y);
    return 1.f / glm::max(inertia, glm::vec3(1e-6f));
}

enum class Shape { Box, Sphere, Capsule };
struct PartSpec {
    B bone;
    int parent;  // index into the part list, -1 for the pelvis
    Shape shape;
    float mass;  // kilograms for a 1.75 m figure
    B next;      // a limb's next bone, where the part ends
    // Joint to the parent: a hinge about X between the two angles (degrees; knees bend
    // positive, elbows negative), or a ball turning up to maxTurn.
    bool hinge;
    float minTurn, maxTurn;
};
// Parents come before their children, so bones can be placed in list order.
constexpr PartSpec kParts[] = {
    {B::Pelvis, -1, Shape::Box, 10.f, B::Pelvis, false, 0.f, 0.f},
    {B::Chest, 0, Shape::Box, 15.f, B::Chest, false, 0.f, 35.f},
    {B::Head, 1, Shape::Sphere, 5.f, B::Head, false, 0.f, 40.f},
    {B::LeftUpperArm, 1, Shape::Capsule, 2.5f, B::LeftLowerArm, false, 0.f, 120.f},
    {B::LeftLowerArm, 3, Shape::Capsule, 2.f, B::LeftHand, true, -140.f, 0.f},
    {B::RightUpperArm, 1, Shape::Capsule, 2.5f, B::RightLowerArm, false, 0.f, 120.f},
    {B::RightLowerArm, 5, Shape::Capsule, 2.f, B::RightHand, true, -140.f, 0.f},
    {B::LeftUpperLeg, 0, Shape::Capsule, 7.f, B::LeftLowerLeg, false, 0.f, 95.f},
    {B::LeftLowerLeg, 7, Shape::Capsule, 5.f, B::LeftFoot, true, 0.f, 140.f},
    {B::RightUpperLeg, 0, Shape::Capsule, 7.f, B::RightLowerLeg, false, 0.f, 95.f},
    {B::RightLowerLeg, 9, Shape::Capsule, 5.f, B::RightFoot, true, 0.f, 140.f},
};
// Share of a limit's overshoot turned back per step, and the fastest turn back (rad/s).
constexpr float kLimitStiffness = 0.2f;
constexpr float kMaxLimitTurn = 10.f;

// Turns two bodies (spins wa, wb; inverse world inertias ia, ib) against each other about a
// unit axis until b spins at rate relative to a; with onlyDown, only ever slowing it to rate
// (a limit pushing back).
void SpinTo(glm::vec3& wa, const glm::mat3& ia, glm::vec3& wb, const glm::mat3& ib,
            const glm::vec3& axis, float rate, bool onlyDown) {
    const float k = glm::dot(axis, (ia + ib) * axis);
    if (k <= 1e-9f) return;
    const float current = glm::dot(wb - wa, axis);
    if (onlyDown && current <= rate) return;
    const float lambda = (std::clamp(rate, -kMaxLimitTurn, kMaxLimitTurn) - current) / k;
    wa -= ia * axis * lambda;
    wb += ib * axis * lambda;
}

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
                const float length = glm::length(rig.bone(spec.next)->localPosition());
                const float gap = (arm ? 0.03f : 0.04f) * s;
                const float extension = lower ? (arm ? 0.09f : 0.08f) * s : 0.f;
                radius = (arm ? (lower ? 0.04f : 0.045f) : (lower ? 0.055f : 0.07f)) * s * w;
                height = std::max(length + extension - gap, 2.f * radius);
                part.centre = {0.f, -(gap + height * 0.5f), 0.f};
                break;
            }
        }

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
                box = glm::vec3(2.f * radius);
                collider = c;
                break;
            }
            case Shape::Capsule: {
                auto* c = holder->AddComponent<CapsuleCollider>();
                c->SetRadius(radius);
                c->SetHeight(height);
                box = {2.f * radius, height, 2.f * radius};
                collider = c;
                break;
            }
        }
        auto* body = holder->AddComponent<RigidBody>();
        const float mass = spec.mass * s;
        body->SetMass(mass);
        body->SetAngularDrag(0.8f);
        body->SetMaxAngularVelocity(30.f);
        if (spec.parent < 0) {
            // The pelvis body rides the animation until the ragdoll is switched on.
            collider->SetCenter(part.centre);
            part.centre = glm::vec3(0.f);
            collider->SetEnabled(false);
            body->SetKinematic(true);
        }
        part.body = body;
        part.collider = collider;
        part.inverseMass = 1.f / mass;
        part.inverseInertia = InverseBoxInertia(mass, box);
        parts_.push_back(part);
        if (spec.parent >= 0)
            joints_.push_back({spec.parent, static_cast<int>(parts_.size()) - 1, spec.hinge,
                               glm::radians(spec.minTurn), glm::radians(spec.maxTurn)});
    }
    states_.resize(parts_.size());
}

RigidBody* Ragdoll::rootBody() const { return parts_.empty() ? nullptr : parts_[0].body.get(); }

void Ragdoll::SetLayer(int layer) {
    for (const Part& part : parts_)
        if (Collider* c = part.collider.get()) c->gameObject().SetLayer(layer);
}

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
        j.parentAnchor = glm::inverse(parent->rotation()) *
                         (pivot - parent->TransformPoint(parts_[j.parent].centre));
        j.childAnchor = glm::inverse(child->rotation()) *
                        (pivot - child->TransformPoint(parts_[j.child].centre));
    }
}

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
    World::Current().GetOrCreateSystem<RagdollSystem>().Add(*this);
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

void Ragdoll::DisableRagdoll() {
    if (!active_) return;
    active_ = false;
    World::Current().GetOrCreateSystem<RagdollSystem>().Remove(*this);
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
    hasLastRoot_ = false;
}

void Ragdoll::SolveStep(float dt) {
    if (active_ && dt > 0.f && ReadStates()) SolveJoints(dt);
}

void Ragdoll::OnComponentDestroy() {
    if (active_ && World::Exists())
        if (auto* system = World::Current().FindSystem<RagdollSystem>()) system->Remove(*this);
}

void Ragdoll::Update() {
    if (!active_) return;
    // The bones hang from the pelvis joint by joint, each turned as its body is, so the
    // skeleton shows whole even while contacts pull the bodies a little apart.
    for (size_t i = 1; i < parts_.size(); ++i) {
        const Joint& joint = joints_[i - 1];
        const Part& parent = parts_[joint.parent];
        Transform* bone = parts_[i].bone.get();
        const Transform* parentBone = parent.bone.get();
        const RigidBody* body = parts_[i].body.get();
        if (!bone || !parentBone || !body) continue;
        const glm::quat turn = parentBone->rotation();
        const glm::vec3 scale = body->transform().lossyScale();
        bone->SetPositionAndRotation(
            parentBone->position() + turn * (parent.centre * scale + joint.parentAnchor),
            body->transform().rotation());
    }
}

void Ragdoll::LimitTurn(const Joint& joint, float dt) {
    BodyState& a = states_[joint.parent];
    BodyState& b = states_[joint.child];
    glm::quat turn = glm::normalize(glm::inverse(a.rotation) * b.rotation);
    if (turn.w < 0.f) turn = -turn;
    const float angle = 2.f * std::acos(std::min(turn.w, 1.f));
    const glm::vec3 axis{turn.x, turn.y, turn.z};
    const glm::vec3 direction = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0.f);
    auto spin = [&](const glm::vec3& localAxis, float rate, bool onlyDown) {
        SpinTo(a.angularVelocity, a.inverseInertia, b.angularVelocity, b.inverseInertia,
               a.rotation * localAxis, rate, onlyDown);
    };
    const float rate = kLimitStiffness / dt;
    if (!joint.hinge) {
        if (angle > joint.maxAngle) spin(direction, -(angle - joint.maxAngle) * rate, true);
        return;
    }
    // Off the hinge axis the joint does not turn at all.
    const glm::vec3 turned = direction * angle;
    spin({0.f, 1.f, 0.f}, -turned.y * rate, false);
    spin({0.f, 0.f, 1.f}, -turned.z * rate, false);
    const float bend = 2.f * std::atan2(turn.x, turn.w);
    if (bend > joint.maxAngle) spin({1.f, 0.f, 0.f}, -(bend - joint.maxAngle) * rate, true);
    if (bend < joint.minAngle) spin({-1.f, 0.f, 0.f}, -(joint.minAngle - bend) * rate, true);
}

bool Ragdoll::ReadStates() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        const RigidBody* body = parts_[i].body.get();
        if (!body || !parts_[i].bone) return false;
        BodyState& s = states_[i];
        const Transform& t = body->transform();
        s.position = t.position();
        s.rotation = t.rotation();
        s.velocity = body->velocity();
        s.angularVelocity = body->angularVelocity();
    }
    return true;
}

Ragdoll::Link Ragdoll::LinkOf(const Joint& j) {
    BodyState& a = states_[j.parent];
    BodyState& b = states_[j.child];
    const glm::vec3 ra = a.rotation * j.parentAnchor;
    const glm::vec3 rb = b.rotation * j.childAnchor;
    return {a,  b,  parts_[j.parent].inverseMass,         parts_[j.child].inverseMass,
            ra, rb, (b.position + rb) - (a.position + ra)};
}

void Ragdoll::SolveJoints(float dt) {
    for (size_t i = 0; i < parts_.size(); ++i) {
        BodyState& s = states_[i];
        const glm::mat3 r = glm::mat3_cast(s.rotation);
        const glm::vec3& inv = parts_[i].inverseInertia;
        s.inverseInertia = r *
                           glm::mat3(glm::vec3(inv.x, 0.f, 0.f), glm::vec3(0.f, inv.y, 0.f),
                                     glm::vec3(0.f, 0.f, inv.z)) *
                           glm::transpose(r);
    }
    for (int iteration = 0; iteration < kSolverIterations; ++iteration) {
        for (const Joint& joint : joints_) {
            const auto& [a, b, ma, mb, ra, rb, error] = LinkOf(joint);
            glm::vec3 bias = error * (kJointStiffness / dt);
            if (glm::length(bias) > kMaxCorrection) bias *= kMaxCorrection / glm::length(bias);
            const glm::vec3 relative = (b.velocity + glm::cross(b.angularVelocity, rb)) -
                                       (a.velocity + glm::cross(a.angularVelocity, ra));
            const glm::mat3 sa = Skew(ra);
            const glm::mat3 sb = Skew(rb);
            const glm::mat3 k =
                glm::mat3(ma + mb) - sa * a.inverseInertia * sa - sb * b.inverseInertia * sb;
            const glm::vec3 impulse = glm::inverse(k) * (-relative - bias);
            a.velocity -= ma * impulse;
            a.angularVelocity -= a.inverseInertia * glm::cross(ra, impulse);
            b.velocity += mb * impulse;
            b.angularVelocity += b.inverseInertia * glm::cross(rb, impulse);
            LimitTurn(joint, dt);
        }
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        RigidBody* body = parts_[i].body.get();
        body->SetVelocity(states_[i].velocity);
        body->SetAngularVelocity(states_[i].angularVelocity);
    }
}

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
