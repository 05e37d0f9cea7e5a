#pragma once
// One ground record of a level: the kind of ground a course trigger hands to racers, and the
// designer's asset for it.
#include <memory>

#include "game/gameplayManager.h"
#include "game/levelStateBaseSO.h"

namespace eng {
class JsonReader;
}

namespace kestrel {

struct levelState {
    gameplayManager::EnvLevelState myState = gameplayManager::EnvLevelState::road;
    std::shared_ptr<const levelStateBaseSO> mySO;

    // "mySO" names the asset file; its type follows the record's kind of ground.
    void Read(eng::JsonReader& r);
};

}  // namespace kestrel
