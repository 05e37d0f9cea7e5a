#pragma once
// One row of the mode buttons panel: which mode a button stands for and the button itself.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/gameplayManager.h"

namespace kestrel {

struct heroStatesSerialized {
    // A label for the designer; the panel goes by the row's position (0 bike, 1 surf, 2 glider).
    gameplayManager::HeroLevelState myHeroState = gameplayManager::HeroLevelState::bike;
    // The button; the panel resizes its rectangle to show the chosen mode.
    eng::Ref<eng::GameObject> buttonObject;
};

}  // namespace kestrel
