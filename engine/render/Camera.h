#pragma once
// A perspective view the renderer draws every frame while the camera is active and enabled.
// Looks along its transform's forward (+Z), up its up. Cameras draw in rising depth order;
// later ones draw over earlier ones.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {

class Camera : public Behaviour {
  public:
    enum class Clear {
        Sky,    // the sky gradient (top, horizon, bottom colours)
        Color,  // backgroundColor
        Depth,  // keep what earlier cameras drew; clear depth only
    };

    Camera();
    ~Camera() override;

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 600.f;
    Clear clear = Clear::Sky;
    glm::vec4 backgroundColor{0.45f, 0.75f, 0.95f, 1.f};
    glm::vec3 skyTop{0.22f, 0.55f, 0.95f};
    glm::vec3 skyHorizon{0.78f, 0.9f, 0.98f};
    glm::vec3 skyBottom{0.6f, 0.75f, 0.85f};
    int depth = 0;
    uint32_t cullingMask = ~0u;  // layers drawn: bit n for layer n

    // World to view space (view space keeps +Z forward).
    glm::mat4 viewMatrix() const;
    // View to GL clip space for a viewport of that width / height.
    glm::mat4 projectionMatrix(float aspect) const;
    // x, y from 0 to 1 across the viewport (0, 0 at the bottom left); z the distance in front
    // of the camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;

    // The active camera of lowest depth, or null.
    static Camera* Main();
    static const std::vector<Camera*>& All();
};

}  // namespace eng
