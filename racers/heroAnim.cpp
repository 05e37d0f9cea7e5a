/*
 * Routes animation events, which arrive as function names, to the racer found on the parent object
 * or to the model's own ragdoll.
 */
#include "racers/heroAnim.h"

#include "engine/rig/Ragdoll.h"
#include "racers/hero.h"

namespace kestrel {

void heroAnim::Start() {
    // A model with no parent leaves _hero unset, and FinishFlip then does nothing.
    if (eng::Transform* parent = transform().parent())
        _hero = parent->gameObject().GetComponent<hero>();
}

void heroAnim::FinishFlip() {
    if (_hero) _hero->FinishFlip();
}

void heroAnim::ActivateRagdol() {
    if (auto* ragdoll = GetComponent<eng::Ragdoll>()) ragdoll->EnableRagdoll();
}

bool heroAnim::OnAnimationEvent(std::string_view function) {
    if (function == "FinishFlip")
        FinishFlip();
    else if (function == "TakeRifle")
        TakeRifle();
    else if (function == "MakeJump")
        MakeJump();
    else if (function == "ActivateRagdol")
        ActivateRagdol();
    else
        return false;
    return true;
}

}  // namespace kestrel
