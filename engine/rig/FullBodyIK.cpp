/*
 * Moves a posed skeleton's pelvis and limbs so that hands and feet reach for targets.
 * LinkHumanoidBones fills the bone references by name, and LateUpdate runs Solve on the pose the
 * transforms then hold. Solve shifts the pelvis first, because that carries the limb roots along,
 * then SolveLimb places each middle joint by the law of cosines and turns the bones onto it. A
 * limb with no target, no weight or a missing bone is skipped.
 */
#include "engine/rig/FullBodyIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/rig/HumanoidBone.h"

namespace eng {

namespace {
// Searches depth first below root, which is not tested itself; the first match in child order
// wins, and null means no such bone.
Transform* FindBone(Transform& root, HumanoidBone bone) {
    const std::string_view name = BoneName(bone);
    for (Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindBone(*child, bone)) return found;
    }
    return nullptr;
}

glm::vec3 Perpendicular(const glm::vec3& v, const glm::vec3& axis) {
    return v - axis * glm::dot(v, axis);
}

// Shortest rotation taking direction from onto direction to.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 f = glm::normalize(from);
    const glm::vec3 t = glm::normalize(to);
    const float d = glm::dot(f, t);
    if (d > 0.999999f) return {1.f, 0.f, 0.f, 0.f};
    if (d < -0.999999f) {
        // Opposite directions have a zero cross product and no single shortest axis, so one
        // perpendicular to f is taken; the Y axis steps in when f lies along X.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), f);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(f, t);
    // The parts (1 + cos, sin * axis) point the same way as the half-angle quaternion: for 90
    // degrees, (1, axis) normalizes to about (0.707, 0.707 * axis).
    return glm::normalize(glm::quat(1.f + d, c.x, c.y, c.z));
}
}  // namespace

void FullBodyIK::LinkHumanoidBones() {
    Transform& root = transform();
    auto limb = [&root](HumanoidBone upper, HumanoidBone middle, HumanoidBone end, glm::vec3 hint) {
        return Limb{FindBone(root, upper), FindBone(root, middle), FindBone(root, end), hint};
    };
    const glm::vec3 back{0.f, 0.f, -1.f};
    const glm::vec3 forward{0.f, 0.f, 1.f};
    leftArm =
        limb(HumanoidBone::LeftUpperArm, HumanoidBone::LeftLowerArm, HumanoidBone::LeftHand, back);
    rightArm = limb(HumanoidBone::RightUpperArm, HumanoidBone::RightLowerArm,
                    HumanoidBone::RightHand, back);
    leftLeg = limb(HumanoidBone::LeftUpperLeg, HumanoidBone::LeftLowerLeg, HumanoidBone::LeftFoot,
                   forward);
    rightLeg = limb(HumanoidBone::RightUpperLeg, HumanoidBone::RightLowerLeg,
                    HumanoidBone::RightFoot, forward);
    pelvis = FindBone(root, HumanoidBone::Pelvis);
}

void FullBodyIK::Solve() {
    Transform* hips = pelvis.get();
    Transform* bodyTarget = body.target.get();
    if (hips && bodyTarget && body.positionWeight > 0.f) {
        const float w = std::min(body.positionWeight, 1.f);
        hips->SetPosition(glm::mix(hips->position(), bodyTarget->position(), w));
    }
    SolveLimb(leftArm, leftHand);
    SolveLimb(rightArm, rightHand);
    SolveLimb(leftLeg, leftFoot);
    SolveLimb(rightLeg, rightFoot);
}

void FullBodyIK::SolveLimb(const Limb& limb, const Effector& effector) {
    Transform* target = effector.target.get();
    Transform* upper = limb.upper.get();
    Transform* middle = limb.middle.get();
    Transform* end = limb.end.get();
    if (!target || effector.positionWeight <= 0.f || !upper || !middle || !end) return;

    const glm::vec3 a = upper->position();
    const glm::vec3 b = middle->position();
    const glm::vec3 c = end->position();
    // The weight moves the goal, not the joint angles: at 0.5 the tip heads for the midpoint
    // between its animated and target positions.
    const glm::vec3 goal = glm::mix(c, target->position(), std::min(effector.positionWeight, 1.f));
    const float upperLength = glm::length(b - a);
    const float lowerLength = glm::length(c - b);
    const glm::vec3 toGoal = goal - a;
    const float distance = glm::length(toGoal);
    if (upperLength < 1e-5f || lowerLength < 1e-5f || distance < 1e-5f) return;
    const glm::vec3 dir = toGoal / distance;
    // Two bones can span no less than the difference of their lengths and no more than the sum: 3
    // and 4 allow about 1 to 7.
    const float reach = std::clamp(distance, std::abs(upperLength - lowerLength) + 1e-4f,
                                   upperLength + lowerLength);

    // Keep the side the animated joint bends to; a straight limb bends toward its hint.
    glm::vec3 side{0.f};
    const glm::vec3 chord = c - a;
    if (glm::dot(chord, chord) > 1e-10f) side = Perpendicular(b - a, glm::normalize(chord));
    if (glm::length(side) < 0.01f * upperLength)
        side = transform().TransformDirection(limb.bendHint);
    // The side was measured against the animated chord. It must be perpendicular to the new
    // direction, or the joint below would not keep both bone lengths.
    side = Perpendicular(side, dir);
    if (glm::length(side) < 1e-5f) {
        side = Perpendicular(glm::vec3(0, 1, 0), dir);
        if (glm::length(side) < 1e-5f) side = Perpendicular(glm::vec3(1, 0, 0), dir);
    }
    side = glm::normalize(side);

    // Lengths 3 and 4 with reach 5 give cosA = 18 / 30 = 0.6 and sinA = 0.8, so the joint sits 1.8
    // along dir and 2.4 to the side, which is 4 from the tip.
    const float cosA =
        std::clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                       (2.f * upperLength * reach),
                   -1.f, 1.f);
    const float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
    const glm::vec3 joint = a + dir * (upperLength * cosA) + side * (upperLength * sinA);
    const glm::vec3 tip = a + dir * reach;

    // Hands and feet keep their animated world orientation.
    const glm::quat endRotation = end->rotation();
    upper->SetRotation(FromToRotation(b - a, joint - a) * upper->rotation());
    // Read again, because turning the upper bone has moved the joint and the end.
    const glm::vec3 newJoint = middle->position();
    middle->SetRotation(FromToRotation(end->position() - newJoint, tip - newJoint) *
                        middle->rotation());
    // Comes last, since turning the two bones above has carried the end round with them.
    end->SetRotation(endRotation);
}

}  // namespace eng
