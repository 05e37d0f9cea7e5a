/*
 * Handles a counted collider entering a multiplier cube: it asks the level manager for the win
 * unless that is already settled, then raises the shared multiplier.
 */
#include "game/finishCubeTriggers.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/levelManager.h"
#include "game/physicsLayers.h"
#include "services/soundManager.h"

namespace kestrel {

void finishCubeTriggers::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().layer() != physicsLayers::kCubeCounter) return;
    levelManager* level = levelManager::Instance;
    if (!level) return;
    if (!level->alreadyWin) level->SetWinWithDelay();
    // Each higher block rings a little higher.
    if (multiplier > level->finalMultiplier)
        soundManager::Play(soundManager::Cue::multiplier,
                           1.f + 0.1f * static_cast<float>(multiplier));
    // Never lowers the result: touching cube 3 and then cube 2 leaves 3.
    level->finalMultiplier = std::max(level->finalMultiplier, multiplier);
}

}  // namespace kestrel
