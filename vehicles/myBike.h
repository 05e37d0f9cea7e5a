#pragma once
// The bike: upgrade (wheels) and skin models, the rider's five anchors, the wheels' ground
// effect, the stand-up for the final jump, and two wrecks: sunk in water, or thrown back and
// spinning on land.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "vehicles/transportBase.h"

namespace eng {
class Animator;
}

namespace kestrel {

class hero;

class myBike : public transportBase {
  public:
    enum class State : int32_t { wait = 0, move = 1, fallHole = 2, swim = 3, jump = 4, dead = 5 };

    eng::Ref<eng::RigidBody> myRigi;
    // Only its playback speed changes: 1 riding, 0 frozen.
    eng::Ref<eng::Animator> myAnim;
    // Wreck colliders, inactive while ridden.
    eng::Ref<eng::GameObject> colliderObject;
    eng::Ref<eng::GameObject> myBody;
    eng::Ref<eng::GameObject> myWheels;
    State myState = State::wait;
    eng::Ref<hero> _hero;
    eng::Ref<eng::GameObject> moveEffect;
    eng::Ref<eng::GameObject> leftHandIkConnector;
    eng::Ref<eng::GameObject> rightHandIkConnector;
    eng::Ref<eng::GameObject> leftFootIkConnector;
    eng::Ref<eng::GameObject> rightFootIkConnector;
    // The pelvis anchor; its height follows the skin and the stand-up.
    eng::Ref<eng::GameObject> bodyIkConnector;
    bool isStanding = false;

    void InitModel() override;
    eng::GameObject* WreckColliders() const override { return colliderObject.get(); }
    void ResetForReuse() override;
    void StartMove() override;
    // Nothing leaves dead.
    void SetState(State s);
    void StandUpHero();
    void SitBackHero();

    void Awake() override;
    void FixedUpdate() override;

  private:
    void SetAnimatorSpeed(float speed);
    // The pelvis anchor's place in the template, before skins and stand-ups move it.
    glm::vec3 pelvisHome_{0.f};
    void RaisePelvis(float dy);
};

}  // namespace kestrel
