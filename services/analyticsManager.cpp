/*
 * The first copy to wake claims Instance and survives scene loads; a later copy destroys its own
 * object and leaves Instance untouched.
 */
#include "services/analyticsManager.h"

#include "engine/core/Scenes.h"

namespace kestrel {

void analyticsManager::Awake() {
    if (Instance && Instance != this) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    eng::Scenes::DontDestroyOnLoad(&gameObject());
}

void analyticsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace kestrel
