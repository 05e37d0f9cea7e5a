#pragma once
// A ground-state asset: the designer's object for one kind of ground. The ground records of a
// level carry it; the race itself acts on the record's own kind.
#include "game/gameplayManager.h"

namespace eng {
class JsonReader;
}

namespace kestrel {

class levelStateBaseSO {
  public:
    virtual ~levelStateBaseSO() = default;

    gameplayManager::EnvLevelState myState = gameplayManager::EnvLevelState::road;

    virtual void EnterOnState() {}

    void Read(eng::JsonReader& r);
};

}  // namespace kestrel
