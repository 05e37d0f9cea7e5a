/*
 * Fits a canvas to the screen by one uniform scale. Refresh caches the screen size that the
 * conversions below use, and lays the children out again when the size in canvas units changed;
 * enabling and disabling join and leave the CanvasSystem's list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Canvas::SetReferenceResolution(glm::vec2 size) {
    // At least 1 each way, since scaleFactor divides by it.
    reference_ = glm::max(size, glm::vec2{1.f});
    Refresh();
}

void Canvas::SetScaleMode(ScaleMode mode, float match) {
    mode_ = mode;
    match_ = std::clamp(match, 0.f, 1.f);
    Refresh();
}

float Canvas::scaleFactor() const {
    const glm::vec2 ratio = screen_ / reference_;
    // With the default reference, a 1536 x 2048 screen gives ratios 1.42 and 1.07; the smaller
    // wins, so the canvas is 1440 x 1920.
    if (mode_ == ScaleMode::Expand) return std::min(ratio.x, ratio.y);
    // Blending in log space keeps half-way between a 2x and a 0.5x fit at 1x.
    return std::exp2(std::lerp(std::log2(ratio.x), std::log2(ratio.y), match_));
}

glm::vec2 Canvas::size() const { return screen_ / scaleFactor(); }

glm::mat3 Canvas::rootMatrix() const {
    const float s = scaleFactor();
    return glm::mat3(glm::vec3(s, 0.f, 0.f), glm::vec3(0.f, s, 0.f),
                     glm::vec3(screen_ * 0.5f, 1.f));
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
    return (screen - screen_ * 0.5f) / scaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 local) const {
    return local * scaleFactor() + screen_ * 0.5f;
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::Refresh() {
    screen_ = glm::max(glm::vec2(Input::screenSize()), glm::vec2{1.f});
    RectTransform& rt = rectTransform();
    rt.canvas_ = this;
    const glm::vec2 now = size();
    // Doubling both screen sides keeps the size in canvas units, so only the scale changes.
    if (now == laidOutSize_) return;
    laidOutSize_ = now;
    rt.ResyncChildren();
}

void Canvas::Awake() {
    Input::Get();
    Refresh();
}

void Canvas::OnEnable() { World::Current().GetOrCreateSystem<CanvasSystem>().Add(this); }

void Canvas::OnDisable() {
    // FindSystem, so that a late disable does not create the system.
    if (auto* system = World::Current().FindSystem<CanvasSystem>()) system->Remove(this);
}

void Canvas::OnComponentDestroy() {
    OnDisable();
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->canvas_ == this) rt->canvas_ = nullptr;
}

}  // namespace eng
