/*
 * Turns a world-space label into screen glyphs in two steps. Place projects the anchor through the
 * main camera and works out pixels per metre, applying the size and edge limits; Populate takes
 * that placement and emits the laid-out text at that scale. Both share a cached layout, which the
 * setters mark dirty and BuildLayout rebuilds on demand. The enable, disable and destroy hooks
 * keep the canvas system's list and label count in step.
 */
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasSystem.h"

namespace eng {

void WorldText::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}

void WorldText::SetFontSize(float metres) {
    style_.fontSize = metres;
    dirty_ = true;
}

void WorldText::SetBold(bool bold) {
    style_.bold = bold;
    dirty_ = true;
}

void WorldText::SetOutline(const glm::vec4& color, float width) {
    outlineColor_ = color;
    // A negative width counts as no rim. The layout stays valid, since the rim is only passed in
    // when glyphs are added.
    outlineWidth_ = width < 0.f ? 0.f : width;
}

bool WorldText::Place(glm::vec2 screenSize, WorldTextPlacement& out) {
    const Camera* camera = Camera::Main();
    if (!camera || screenSize.x <= 0.f || screenSize.y <= 0.f) return false;
    const glm::vec3 anchor = transform().position() + offset;
    const glm::vec3 viewport = camera->WorldToViewportPoint(anchor, screenSize.x / screenSize.y);
    if (viewport.z < camera->nearClip) return false;
    out.screen = glm::vec2(viewport) * screenSize;
    out.distance = viewport.z;
    const float halfView = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    // The view is 2 * distance * tan(fov / 2) metres tall: at 90 degrees and 5 m that is 10 m, so
    // 1000 pixels give 100 per metre.
    out.pixelsPerMetre = screenSize.y / (2.f * viewport.z * halfView);
    // Leaves before the division by em below, which would be by zero.
    if (style_.fontSize <= 0.f) return true;
    const float em = style_.fontSize * out.pixelsPerMetre;
    float held = em;
    if (maxScreenSize > 0.f) held = std::min(held, maxScreenSize * screenSize.y);
    // Applied last, so the minimum wins if the two limits cross.
    if (minScreenSize > 0.f) held = std::max(held, minScreenSize * screenSize.y);
    // An em of 20 pixels held at 30 scales the whole label by 1.5.
    out.pixelsPerMetre *= held / em;
    if (keepOnScreen) {
        BuildLayout();
        const glm::vec2 half = layout_.size() * out.pixelsPerMetre / 2.f;
        const float edge = edgeMargin * screenSize.y;
        const float top = std::max(edge, topMargin * screenSize.y);
        // A label too wide for the screen stays centred rather than jumping from side to side.
        out.screen.x = half.x * 2.f + 2.f * edge >= screenSize.x
                           ? screenSize.x / 2.f
                           : std::clamp(out.screen.x, edge + half.x, screenSize.x - edge - half.x);
        // The upper bound never drops below the lower one, as std::clamp requires; a label too
        // tall rests on the bottom margin.
        out.screen.y = std::clamp(out.screen.y, edge + half.y,
                                  std::max(edge + half.y, screenSize.y - top - half.y));
    }
    return true;
}

void WorldText::BuildLayout() {
    if (!dirty_) return;
    layout_.Build(text_, style_, Rect{});
    dirty_ = false;
}

void WorldText::Populate(UiMesh& mesh, const WorldTextPlacement& placement) {
    BuildLayout();
    const float s = placement.pixelsPerMetre;
    const glm::mat3 toScreen(glm::vec3(s, 0.f, 0.f), glm::vec3(0.f, s, 0.f),
                             glm::vec3(placement.screen, 1.f));
    layout_.AddTo(mesh, toScreen, color_, outlineColor_, outlineWidth_, style_.fontSize);
}

void WorldText::OnEnable() { World::Current().GetOrCreateSystem<CanvasSystem>().Add(this); }

void WorldText::OnDisable() {
    // Looks the system up without creating it, so a label going away never brings one into being.
    if (auto* system = World::Current().FindSystem<CanvasSystem>()) system->Remove(this);
}

void WorldText::OnComponentAdded() {
    World::Current().GetOrCreateSystem<CanvasSystem>().CountLabel(1);
}

void WorldText::OnComponentDestroy() {
    OnDisable();
    if (auto* system = World::Current().FindSystem<CanvasSystem>()) system->CountLabel(-1);
}

}  // namespace eng
