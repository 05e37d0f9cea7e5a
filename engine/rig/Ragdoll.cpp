#include "engine/rig/Ragdoll.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rig/FullBodyIK.h"
#include "engine/rig/HumanoidRig.h"

namespace eng {

namespace {
using B = HumanoidBone;

// Share of the joint error corrected per step, and the fastest correction allowed.
constexpr float kJointStiffness = 0.25f;
constexpr float kMaxCorrection = 4.f;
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
};
// Parents come before their children, so bones can be placed in list order.
constexpr PartSpec kParts[] = {
    {B::Pelvis, -1, Shape::Box, 10.f, B::Pelvis},
    {B::Chest, 0, Shape::Box, 15.f, B::Chest},
    {B::Head, 1, Shape::Sphere, 5.f, B::Head},
    {B::LeftUpperArm, 1, Shape::Capsule, 2.5f, B::LeftLowerArm},
    {B::LeftLowerArm, 3, Shape::Capsule, 2.f, B::LeftHand},
    {B::RightUpperArm, 1, Shape::Capsule, 2.5f, B::RightLowerArm},
    {B::RightLowerArm, 5, Shape::Capsule, 2.f, B::RightHand},
    {B::LeftUpperLeg, 0, Shape::Capsule, 7.f, B::LeftLowerLeg},
    {B::LeftLowerLeg, 7, Shape::Capsule, 5.f, B::LeftFoot},
    {B::RightUpperLeg, 0, Shape::Capsule, 7.f, B::RightLowerLeg},
    {B::RightLowerLeg, 9, Shape::Capsule, 5.f, B::RightFoot},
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
        if (spec.parent >= 0) joints_.push_back({spec.parent, static_cast<int>(parts_.size()) - 1});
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

void Ragdoll::FixedUpdate() {
    if (!active_ || Time::deltaTime <= 0.f || !ReadStates()) return;
    ProjectJoints();
    SolveJoints(Time::deltaTime);
}

void Ragdoll::Update() {
    if (!active_ || !ReadStates()) return;
    // Contacts of the last step know nothing of the joints: close them again before the
    // bones are shown.
    ProjectJoints();
    // The bones follow their bodies; the pelvis body moves its bone itself.
    for (size_t i = 1; i < parts_.size(); ++i) {
        const BodyState& s = states_[i];
        const glm::vec3 scale = parts_[i].body->transform().lossyScale();
        parts_[i].bone->SetPositionAndRotation(s.position - s.rotation * (parts_[i].centre * scale),
                                               s.rotation);
    }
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

void Ragdoll::ProjectJoints() {
    for (int iteration = 0; iteration < kSolverIterations; ++iteration) {
        for (const Joint& joint : joints_) {
            const Link l = LinkOf(joint);
            l.a.position += l.error * (l.ma / (l.ma + l.mb));
            l.b.position -= l.error * (l.mb / (l.ma + l.mb));
        }
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        Transform& t = parts_[i].body->transform();
        if (glm::length(t.position() - states_[i].position) > 1e-6f)
            t.SetPosition(states_[i].position);
    }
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
