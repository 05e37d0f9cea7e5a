#pragma once
// The ground-state asset of water stretches.
#include "game/levelStateBaseSO.h"

namespace kestrel {

class waterLevelStateSo : public levelStateBaseSO {};

}  // namespace kestrel
