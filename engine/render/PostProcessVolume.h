#pragma once
// The scene-wide post-processing layer: colour grading and a vignette over the whole frame,
// applied while any volume is active and the render preset allows post effects.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {

class PostProcessVolume : public Behaviour {
  public:
    PostProcessVolume();
    ~PostProcessVolume() override;

    float saturation = 1.15f;  // 1: unchanged
    float contrast = 1.06f;    // 1: unchanged
    float brightness = 1.03f;  // 1: unchanged
    float vignette = 0.22f;    // darkening at the corners, 0 to 1
    glm::vec3 tint{1.f, 0.99f, 0.96f};

    // The first active volume, or null.
    static PostProcessVolume* Active();
};

}  // namespace eng
