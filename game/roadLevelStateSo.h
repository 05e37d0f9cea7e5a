#pragma once
// The ground-state asset of road stretches.
#include "game/levelStateBaseSO.h"

namespace kestrel {

class roadLevelStateSo : public levelStateBaseSO {};

}  // namespace kestrel
