#pragma once
// One island of the lobby map: its level dots in their order on the island and, at the same
// places, the 3D texts that show their level numbers.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/WorldText.h"

namespace kestrel {

class mapChunk : public eng::Behaviour {
  public:
    // Each dot carries a MeshRenderer whose material tells passed, current and coming levels.
    std::vector<eng::Ref<eng::GameObject>> allDots;
    std::vector<eng::Ref<eng::WorldText>> allTexts;
};

}  // namespace kestrel
