#pragma once
// Switches a humanoid rig between animation and physics. Each body part is a Bullet rigid body:
// the pelvis bone carries the root body itself (kinematic while animated, so it can be held
// and later driven by velocity), the other parts ride on body objects under the model that
// only exist in the physics world while the ragdoll is on, each tied to its parent part by a
// CharacterJoint (a cone-twist constraint at the bone's origin, limited around the pose the
// ragdoll takes over). The bones are placed from the pelvis down, joint by joint, each turned
// as its body is, so the skeleton always shows whole.
//
// Enabling hands the bones to physics (the animator and IK stop; the parts keep the motion the
// pelvis had), disabling gives them back and writes the animated pose at once.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {

class Animator;
class Collider;
class FullBodyIK;
class HumanoidRig;
class RigidBody;

class Ragdoll : public Behaviour {
  public:
    // Makes the bodies, colliders and joints for the rig on this object (once, at build).
    void BuildHumanoid(const HumanoidRig& rig);

    void EnableRagdoll();
    void DisableRagdoll();
    bool isRagdoll() const { return active_; }

    // The pelvis body: follows the animated pelvis until the ragdoll is on, then falls with
    // the rest and may be driven (SetVelocity) from FixedUpdate.
    RigidBody* rootBody() const;
    // Layer of every part's collider (the scene decides what a ragdoll meets).
    void SetLayer(int layer);
    // Largest distance (metres) between the two sides of any joint of the bodies: how well
    // the joints hold.
    float JointError() const;

    void Update() override;
    void LateUpdate() override;

  private:
    struct Part {
        Ref<Transform> bone;
        Ref<RigidBody> body;
        Ref<Collider> collider;
        // The body's origin in the bone's space (the part's centre; zero for the pelvis).
        glm::vec3 centre{0.f};
    };
    struct Joint {
        int parent;
        int child;
        // The pivot (the child bone's origin) from each body's origin, in its rotated frame.
        glm::vec3 parentAnchor{0.f};
        glm::vec3 childAnchor{0.f};
    };

    void PlacePartsAtBones();

    std::vector<Part> parts_;
    std::vector<Joint> joints_;
    bool active_ = false;
    bool animatorWasEnabled_ = false;
    bool ikWasEnabled_ = false;
    Ref<Animator> animator_;
    Ref<FullBodyIK> ik_;
    glm::vec3 lastRootPosition_{0.f};
    glm::vec3 rootVelocity_{0.f};
    bool hasLastRoot_ = false;
};

}  // namespace eng
