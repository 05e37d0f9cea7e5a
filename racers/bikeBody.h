#pragma once
// On a bike skin model: where the bike's pelvis anchor goes for this skin.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace kestrel {

class bikeBody : public eng::Component {
  public:
    glm::vec3 bodyIKlocalPosition{0.f};
};

}  // namespace kestrel
