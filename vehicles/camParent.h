#pragma once
// The follow camera of a level scene: a rig root that follows the player's racer in
// position (and optionally rotation) in the late frame, with the camera as its child. The
// camera's local pose is the framing: a start pose, a move pose at the countdown, a speed
// pose between a close and a far pose, and the poses of the finish. Poses are local
// positions and local Euler angles (degrees) of the camera relative to the rig root.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace kestrel {

class hero;

class camParent : public eng::Behaviour {
  public:
    enum class State : int32_t { wait = 0, play = 1, finish = 2 };

    // Rates per second of the position and rotation follow.
    static constexpr float kFollowRate = 6.f;
    // The rig never sinks further than this below the water surface.
    static constexpr float kBelowWater = 2.3f;
    static constexpr float kCeiling = 100.f;
    // Seconds of the move-pose and final-run tweens (game time).
    static constexpr float kMoveTime = 2.f;
    static constexpr float kRunTime = 3.f;

    // The player's racer; the racer's ragdoll root from the final jump on.
    eng::Ref<eng::GameObject> followObject;
    eng::Ref<eng::GameObject> camObj;
    // Shown by the level manager when the player wins.
    eng::Ref<eng::GameObject> particleWin;
    bool positionFollow = true;
    bool moveChildCamera = true;
    // Turned off for good by the final-jump pose.
    bool rotationFollow = false;
    // Which vector parts of the followed rotation take part in the rotation follow.
    bool followX = false;
    bool followY = true;
    bool followZ = false;
    glm::vec3 farCamPos{0.f};
    glm::vec3 farCamEul{0.f};
    glm::vec3 closeCamPos{0.f};
    glm::vec3 closeCamEul{0.f};
    glm::vec3 finCamRunPos{0.f};
    glm::vec3 finCamRunEul{0.f};
    glm::vec3 finCamBikeJumpPos{0.f};
    glm::vec3 finCamBikeJumpEul{0.f};
    glm::vec3 moveCamPos{0.f};
    glm::vec3 moveCamEul{0.f};
    glm::vec3 starCamPos{0.f};
    glm::vec3 startCamEul{0.f};
    // The rig root's world Euler angles at the start.
    glm::vec3 startParentEul{0.f};
    // The current speed pose.
    glm::vec3 tarP{0.f};
    glm::vec3 tarE{0.f};
    const float speedMultiplier = 1.f;
    // The racer on followObject when the rig first ran; kept when followObject changes.
    eng::Ref<hero> _hero;
    State myState = State::wait;

    // Eases into the move pose over 2 s; following starts when it is reached.
    void SetMoveCam();
    // The speed pose for a speed progress; clamped to [0, 1].
    void RecalculateCam(float prog);
    // Eases into the final-jump pose over _time seconds and stops following rotation.
    void FinCamStateBikeJump(float _time);
    void FinCamStateRun();
    void SetState(State s);

    void Start() override;
    void LateUpdate() override;

  private:
    void FollowTarget(float dt);
    void EaseTowardSpeedPose(float dt);
    void ClampAboveWater();
};

}  // namespace kestrel
