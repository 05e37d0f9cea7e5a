#include "game/finishCubeTriggers.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/levelManager.h"
#include "game/physicsLayers.h"

namespace kestrel {

void finishCubeTriggers::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().layer() != physicsLayers::kCubeCounter) return;
    levelManager* level = levelManager::Instance;
    if (!level) return;
    if (!level->alreadyWin) level->SetWinWithDelay();
    level->finalMultiplier = std::max(level->finalMultiplier, multiplier);
}

}  // namespace kestrel
