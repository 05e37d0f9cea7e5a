#pragma once
// The surfboard: board and skin models, the rider's five anchors, the ripple while it runs
// on water, and two wrecks: dropped and left lying (road), or thrown away and removed (dead).
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "vehicles/transportBase.h"

namespace eng {
class Collider;
}

namespace kestrel {

class hero;

class mySurf : public transportBase {
  public:
    enum class State : int32_t {
        wait = 0,
        swim = 1,
        fallHole = 2,
        road = 3,
        move = 4,
        jump = 5,
        dead = 6,
    };

    eng::Ref<eng::GameObject> myBody;
    eng::Ref<eng::GameObject> myDoska;
    State myState = State::wait;
    eng::Ref<eng::GameObject> colliderObject;
    eng::Ref<eng::GameObject> leftHandIkConnector;
    eng::Ref<eng::GameObject> rightHandIkConnector;
    eng::Ref<eng::GameObject> leftFootIkConnector;
    eng::Ref<eng::GameObject> rightFootIkConnector;
    eng::Ref<eng::GameObject> bodyIkConnector;
    // Enabled only by the surf mode's HeroToBody; every wreck disables it.
    eng::Ref<eng::Collider> myCollider;
    eng::Ref<eng::GameObject> rippleParticleObject;
    eng::Ref<eng::RigidBody> myRigi;
    // Layers that count as floor under a new board.
    uint32_t myLM = 0;
    eng::Ref<hero> _hero;

    void InitModel() override;
    eng::GameObject* WreckColliders() const override { return colliderObject.get(); }
    void ResetForReuse() override;
    // Straight to move, without SetState's effects; a dead board stays dead.
    void StartMove() override;
    void SetState(State s);

    void Awake() override;
    void Update() override;

  private:
    void Wreck();
    // The five anchors in template order (the surf mode moves them into the model container).
    std::array<eng::GameObject*, 5> Anchors() const;
    std::array<glm::vec3, 5> anchorHomes_{};
};

}  // namespace kestrel
