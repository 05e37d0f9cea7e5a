/*
 * Enters a camera in a shared list when it is built and removes it when it is destroyed, so Main()
 * and the renderer can find it; the matrices are worked out anew from the transform and lens
 * fields on each call.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/InstanceList.h"

namespace eng {

Camera::Camera() { InstanceList<Camera>::Add(this); }
Camera::~Camera() { InstanceList<Camera>::Remove(this); }

const std::vector<Camera*>& Camera::All() { return InstanceList<Camera>::All(); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The strict less-than lets the earlier created of two cameras with equal depth win.
    for (Camera* c : All())
        if (c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 clip = projectionMatrix(aspect) * view;
    // The perspective matrix copies view z into w, so this catches points level with the eye
    // before the division.
    if (clip.w == 0.f) return {0.5f, 0.5f, 0.f};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

}  // namespace eng
