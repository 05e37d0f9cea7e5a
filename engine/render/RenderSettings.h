#pragma once
// The scene's light and air: hemisphere ambient and distance fog. Back to these defaults when
// a scene unloads, so each scene's builder sets its own.
#include <glm/vec3.hpp>

namespace eng {

struct RenderSettings {
    glm::vec3 ambientSky{0.52f, 0.6f, 0.72f};     // light from above
    glm::vec3 ambientGround{0.36f, 0.32f, 0.3f};  // light bounced from below
    bool fog = true;
    glm::vec3 fogColor{0.78f, 0.9f, 0.98f};
    float fogStart = 25.f;  // metres from the camera
    float fogEnd = 160.f;

    static RenderSettings& Current();
    static void Reset();
};

}  // namespace eng
