#pragma once
// The ground-state asset of lava stretches.
#include "game/levelStateBaseSO.h"

namespace kestrel {

class lavaLevelStateSo : public levelStateBaseSO {};

}  // namespace kestrel
