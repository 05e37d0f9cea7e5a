#pragma once
// Carries one racer along the course path: a distance advanced each frame at a speed that
// blends toward the mode's target, a rigid body steered toward the path point in each
// physics step, the die timer of the current values, flight, the final jump at the path's
// end, and knock-backs by rocks.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class CoursePath;
class RigidBody;
}  // namespace eng

namespace kestrel {

class hero;

class movementContainer : public eng::Behaviour {
  public:
    enum class State : int32_t {
        wait = 0,
        moveOnRoad = 1,
        surfOnLine = 2,
        jump = 3,  // never entered
        fly = 4,
        stop = 5,
        final = 6,
        finalJump = 7,
        swim = 8,
    };

    // True: steered toward the path; false: free physics along the object's own forward.
    bool followPath = true;
    eng::Ref<eng::CoursePath> myPath;
    State myState = State::wait;
    State prevState = State::wait;
    eng::Ref<eng::RigidBody> myRigi;
    eng::Ref<hero> _hero;
    // Sits on a child object, which the final jump enlarges.
    eng::Ref<eng::Collider> myCollider;
    float minForwardJumpForce = 0.f;
    float minUpJumpForce = 0.f;
    float maxForwardJumpForce = 0.f;
    float maxUpJumpForce = 0.f;
    float minDisconnectDelayTime = 0.f;
    float maxDisconnectDelayTime = 0.f;

    float curSpeed = 0.f;
    // Set by the first speed values; the blend and the die timer run from then on.
    bool changeLevelState = false;
    float chTimer = 0.f;
    float targetSpeed = 0.f;
    float sts = 0.f;
    float startSp = 0.f;
    float deadTime = 0.f;
    float accelerate = 0.f;
    float prevTargetSpeed = 0.f;
    float prevSts = 0.f;
    float prevDeadTime = 0.f;
    float prevAccelerate = 0.f;

    float flyTimer = 0.f;
    float startUpForce = 0.f;
    float startMoveForce = 0.f;
    float endUpForce = 0.f;
    float endMoveForce = 0.f;
    float flyStabTime = 0.f;
    float curYFlyForce = 0.f;
    float curZFlyForce = 0.f;

    float pathDistance = 0.f;
    glm::vec3 targetPos{0.f};
    glm::vec3 pathPos{0.f};
    glm::quat targetRot{1.f, 0.f, 0.f, 0.f};
    float yTarget = 0.f;
    float vertTimer = 0.f;
    float startYTarget = 0.f;
    float moveFollowCoef = 2.f;
    bool notABot = false;
    bool isFalling = false;

    void SetStartYTarget();
    void SetState(State s);
    void SetSpeedValues(float newSpeed, float deadTime, float speedChangeSpeed, float accel);
    void SetFlyValues(float stUpFor, float stMFor, float endUpFor, float endMFor, float flyStabTime,
                      float deadTime);
    // One second in which a rock lifts the racer instead of knocking it back.
    void StartFalling();
    // Second half of the final jump: the racer lets go of its vehicle.
    void ThrowAwayTransport();
    void FinishPath();
    void SetPrevValues();
    void ReturnPreviosSpeedValues();
    static constexpr int kNoCollabRow = 1000;
    // Row of the current mode's bike rows for the racer's ground; kNoCollabRow when none.
    int GetCurrentCollabState() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(eng::Collision& collision) override;

  private:
    void StartFinalJump();
    // Path following only: the follow update of the current state.
    void FollowUpdate(float dt);
    // The test every follow update begins with: past the path's end the final jump starts.
    bool ReachedPathEnd();
    void GroundFollow(float dt);
    void WaterFollow(float dt, float height);
    void FlightFollow(float dt);
    void SteerToTarget(float gain);
    void FreePush();
    void SampleTarget();
    // The player's or the bot's marker on the race HUD.
    void ReportProgress();
    eng::Routine FallingWindow();
};

}  // namespace kestrel
