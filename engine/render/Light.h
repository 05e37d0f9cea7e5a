#pragma once
// The sun: a directional light shining along its transform's forward. Its shadows come from two
// maps: one of the static renderers over staticShadowArea, drawn once and kept while they and
// the sun stay as they are, and one drawn each frame around the moving renderers near the
// camera. The renderer uses the first active one.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Mesh.h"

namespace eng {

class Light : public Behaviour {
  public:
    Light();
    ~Light() override;

    glm::vec3 color{1.f, 0.96f, 0.88f};
    float intensity = 1.f;
    bool shadows = true;
    float shadowStrength = 0.65f;  // 0: no darkening, 1: black shadows (ambient still lights)
    float shadowDistance = 45.f;   // metres from the camera that get the moving renderers' shadows
    // World box whose static shadows the cached map covers (the course and what stands beside
    // it); empty (min == max): around every static renderer.
    Bounds staticShadowArea;

    // The direction the light travels (world space).
    glm::vec3 direction() const;

    static Light* Main();
    static const std::vector<Light*>& All();
};

}  // namespace eng
