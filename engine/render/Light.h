#pragma once
// The sun: a directional light shining along its transform's forward, with a soft shadow map
// around the camera. The renderer uses the first active one.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {

class Light : public Behaviour {
  public:
    Light();
    ~Light() override;

    glm::vec3 color{1.f, 0.96f, 0.88f};
    float intensity = 1.f;
    bool shadows = true;
    float shadowStrength = 0.65f;  // 0: no darkening, 1: black shadows (ambient still lights)
    float shadowDistance = 45.f;   // metres from the camera that get shadows

    // The direction the light travels (world space).
    glm::vec3 direction() const;

    static Light* Main();
    static const std::vector<Light*>& All();
};

}  // namespace eng
