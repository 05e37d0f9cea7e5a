#pragma once
// The test driver: drives its vehicle straight ahead or back with the vertical input axis (W/S
// or the arrow keys), at once and without steering; the model's animation runs while it
// drives forward and stops when the input is let go.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace kestrel {

class QA_INput : public eng::Behaviour {
  public:
    static constexpr float kDriveAnimSpeed = 1.5f;
    eng::Ref<eng::RigidBody> myRigi;
    float maxMotor = 8.f;  // m/s at full input
    eng::Ref<eng::Animator> myAnim;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace kestrel
