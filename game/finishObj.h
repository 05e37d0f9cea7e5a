#pragma once
// The finish area. Its three groups stay inactive until the player's racer starts its final
// run, which switches them all on.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace kestrel {

class finishObj : public eng::Behaviour {
  public:
    // The finish effects.
    eng::Ref<eng::GameObject> particleParent;
    // The sphere that scatters the stacked blocks.
    eng::Ref<eng::GameObject> forceSphere;
    // The parent of the multiplier cubes.
    eng::Ref<eng::GameObject> cubsParent;
};

}  // namespace kestrel
