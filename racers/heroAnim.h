#pragma once
// Receives the character model's animation events for its racer (the model's parent).
#include <string_view>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace kestrel {

class hero;

class heroAnim : public eng::Behaviour, public eng::AnimationEventReceiver {
  public:
    // Found on the parent object when this first runs; kept when the model is re-parented.
    eng::Ref<hero> _hero;

    void FinishFlip();
    void TakeRifle() {}
    void MakeJump() {}
    void ActivateRagdol();

    bool OnAnimationEvent(std::string_view function) override;
    void Start() override;
};

}  // namespace kestrel
