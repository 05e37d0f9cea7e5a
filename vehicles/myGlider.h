#pragma once
// The glider: handle (upgrade) and skin models, the rider's two hand anchors, held level
// while flying, thrown away and removed when given up.
#include <cstdint>

#include "engine/core/Ref.h"
#include "vehicles/transportBase.h"

namespace kestrel {

class hero;

class myGlider : public transportBase {
  public:
    enum class State : int32_t { wait = 0, fly = 1, dead = 2 };

    State myState = State::wait;
    eng::Ref<eng::GameObject> myColliderObject;
    eng::Ref<eng::GameObject> myBody;
    eng::Ref<eng::GameObject> myHandler;
    eng::Ref<eng::GameObject> leftHandIK;
    eng::Ref<eng::GameObject> rightHandIK;
    eng::Ref<hero> _hero;
    eng::Ref<eng::RigidBody> myRigi;

    void InitModel() override;
    eng::GameObject* WreckColliders() const override { return myColliderObject.get(); }
    void ResetForReuse() override;
    // Nothing leaves dead.
    void SetState(State s);

    void Awake() override;
    void Update() override;
};

}  // namespace kestrel
