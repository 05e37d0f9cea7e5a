#pragma once
// Switches a humanoid rig between animation and physics. Each body part is a Bullet rigid body:
// the pelvis bone carries the root body itself (kinematic while animated, so it can be held
// and later driven by velocity), the other parts ride on body objects under the model that
// only exist in the physics world while the ragdoll is on. Joints between neighbouring parts
// (hinges at knees and elbows, limited ball joints elsewhere) are solved on the bodies'
// velocities every physics step, after FixedUpdate (so a driven root counts) and before
// the step. The bones are placed from the pelvis down,
// joint by joint, each turned as its body is, so the skeleton shows whole even while a hard
// landing pulls the bodies apart for a moment.
//
// Enabling hands the bones to physics (the animator and IK stop; the parts keep the motion the
// pelvis had), disabling gives them back and writes the animated pose at once.
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/rig/HumanoidBone.h"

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
    // Layer of every part's collider (the level decides what a ragdoll meets).
    void SetLayer(int layer);
    // Largest distance (metres) between the two sides of any joint of the bodies: how well
    // the joints hold.
    float JointError() const;

    // One physics step of the joints (the RagdollSystem calls it while the ragdoll is on).
    void SolveStep(float dt);

    void Update() override;
    void LateUpdate() override;

  protected:
    void OnComponentDestroy() override;

  private:
    struct Part {
        Ref<Transform> bone;
        Ref<RigidBody> body;
        Ref<Collider> collider;
        // The body's origin in the bone's space (the part's centre; zero for the pelvis).
        glm::vec3 centre{0.f};
        glm::vec3 inverseInertia{0.f};  // body space, for the joint solve
        float inverseMass = 0.f;
    };
    struct Joint {
        int parent;
        int child;
        // A knee or an elbow turns about the parent's X axis only, between minAngle and
        // maxAngle (radians, from the bind pose); any other joint turns freely up to maxAngle.
        bool hinge;
        float minAngle;
        float maxAngle;
        // The pivot (the child bone's origin) from each body's origin, in its rotated frame.
        glm::vec3 parentAnchor{0.f};
        glm::vec3 childAnchor{0.f};
    };
    struct BodyState {
        glm::vec3 position, velocity, angularVelocity;
        glm::quat rotation;
        glm::mat3 inverseInertia;
    };

    // The two sides of a joint as the states have them now.
    struct Link {
        BodyState& a;
        BodyState& b;
        float ma, mb;      // inverse masses
        glm::vec3 ra, rb;  // pivot from each body's origin, world axes
        glm::vec3 error;   // from a's side of the pivot to b's
    };
    Link LinkOf(const Joint& joint);

    void PlacePartsAtBones();
    // Takes up the parts' poses and velocities; false when a part is gone.
    bool ReadStates();
    // Velocity changes that keep the joints together and within their limits through the
    // next step.
    void SolveJoints(float dt);
    void LimitTurn(const Joint& joint, float dt);

    std::vector<Part> parts_;
    std::vector<Joint> joints_;
    std::vector<BodyState> states_;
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
