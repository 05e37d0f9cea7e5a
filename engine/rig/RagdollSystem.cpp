/*
 * Keeps a list of ragdoll pointers it does not own, each held once however often it is added, in
 * the order of adding.
 */
#include "engine/rig/RagdollSystem.h"

#include <algorithm>

#include "engine/rig/Ragdoll.h"

namespace eng {

void RagdollSystem::FixedStep(float dt) {
    for (Ragdoll* ragdoll : active_) ragdoll->SolveStep(dt);
}

void RagdollSystem::Add(Ragdoll& ragdoll) {
    if (std::find(active_.begin(), active_.end(), &ragdoll) == active_.end())
        active_.push_back(&ragdoll);
}

void RagdollSystem::Remove(Ragdoll& ragdoll) { std::erase(active_, &ragdoll); }

}  // namespace eng
