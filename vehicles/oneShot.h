#pragma once
// A short-lived effect object: one second of game time after it first runs it goes. Effects
// made by Spawn are put away then and taken out again by a later Spawn of their template;
// others are destroyed.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace eng {
class GameObject;
}

namespace kestrel {

class oneShot : public eng::Behaviour {
  public:
    static constexpr float kLifetime = 1.f;

    // The template's effect switched on at the pose, so it starts there: a put-away one of
    // the same template if there is one, else a new one. The template builds it switched
    // off. Null when the template is unknown or has no oneShot.
    static eng::GameObject* Spawn(std::string_view templateName, glm::vec3 position,
                                  glm::quat rotation);

    void Start() override;

  private:
    eng::Routine GoLater();

    std::string template_;  // set by Spawn
};

}  // namespace kestrel
