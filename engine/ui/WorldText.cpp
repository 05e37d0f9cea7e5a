#include "engine/ui/WorldText.h"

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
    outlineWidth_ = width < 0.f ? 0.f : width;
}

bool WorldText::Place(glm::vec2 screenSize, WorldTextPlacement& out) const {
    const Camera* camera = Camera::Main();
    if (!camera || screenSize.x <= 0.f || screenSize.y <= 0.f) return false;
    const glm::vec3 anchor = transform().position() + offset;
    const glm::vec3 viewport = camera->WorldToViewportPoint(anchor, screenSize.x / screenSize.y);
    if (viewport.z < camera->nearClip) return false;
    out.screen = glm::vec2(viewport) * screenSize;
    out.distance = viewport.z;
    const float halfView = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    out.pixelsPerMetre = screenSize.y / (2.f * viewport.z * halfView);
    return true;
}

void WorldText::Populate(UiMesh& mesh, const WorldTextPlacement& placement) {
    if (dirty_) {
        layout_.Build(text_, style_, Rect{});
        dirty_ = false;
    }
    const float s = placement.pixelsPerMetre;
    const glm::mat3 toScreen(glm::vec3(s, 0.f, 0.f), glm::vec3(0.f, s, 0.f),
                             glm::vec3(placement.screen, 1.f));
    layout_.AddTo(mesh, toScreen, color_, outlineColor_, outlineWidth_, style_.fontSize);
}

void WorldText::OnEnable() { World::Current().GetOrCreateSystem<CanvasSystem>().Add(this); }

void WorldText::OnDisable() {
    if (auto* system = World::Current().FindSystem<CanvasSystem>()) system->Remove(this);
}

void WorldText::OnComponentDestroy() { OnDisable(); }

}  // namespace eng
