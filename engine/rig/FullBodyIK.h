#pragma once
// Full-body IK of a biped: hand, foot and body effectors pull the animated pose toward target
// transforms, each by its position weight (0 leaves the animated pose, 1 reaches the target).
// Solved in LateUpdate, after the animator has written this frame's pose. The body effector
// moves the pelvis (and with it the whole rig); each limb is then solved as a two-bone chain
// that bends in the plane its animated pose bends in, or toward its bend hint when straight.
// Unreachable targets leave the limb straight, pointing at them.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {

class FullBodyIK : public Behaviour {
  public:
    struct Effector {
        Ref<Transform> target;
        float positionWeight = 0.f;
    };
    struct Limb {
        Ref<Transform> upper;
        Ref<Transform> middle;
        Ref<Transform> end;
        // Side the middle joint bends toward, in this object's space (knees forward, elbows
        // back); used when the animated limb is straight.
        glm::vec3 bendHint{0.f, 0.f, 1.f};
    };

    Effector leftHand, rightHand, leftFoot, rightFoot, body;
    Limb leftArm, rightArm, leftLeg, rightLeg;
    Ref<Transform> pelvis;

    // Links the limbs to the humanoid rig's bones found by name under this object.
    void LinkHumanoidBones();
    // Applies the effectors to the current pose.
    void Solve();

    void LateUpdate() override { Solve(); }

  private:
    void SolveLimb(const Limb& limb, const Effector& effector);
};

}  // namespace eng
