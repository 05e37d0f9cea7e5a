/*
 * Works out each frame how many pixel rows at the bottom of the screen an opaque image hides, and
 * hands that number to the Renderer. CoveredRows gives 0 as soon as one condition fails, and
 * LateUpdate then tells the Renderer nothing. The count comes from the live image, canvas and
 * window, so no state is kept between frames.
 */
#include "engine/ui/SceneCover.h"

#include <algorithm>
#include <cmath>
#include <glm/mat3x3.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

constexpr float kSlack = 0.5f;  // pixels

}  // namespace

int SceneCover::CoveredRows() const {
    const Window* window = Window::Current();
    const auto* image = gameObject().GetComponent<Image>();
    if (!window || !image || !image->isActiveAndEnabled() || image->sprite() ||
        image->cornerRadius() > 0.f || image->fillMethod() != Image::FillMethod::None ||
        image->drawColor().a < 1.f)
        return 0;
    const RectTransform& rect = image->rectTransform();
    const Canvas* canvas = rect.canvas();
    if (!canvas || !canvas->isActiveAndEnabled() || rect.drawScale() != 1.f) return 0;
    // Laid out for another screen size (before its first frame, or just resized).
    const glm::ivec2 screen = window->drawableSize();
    // The translation column is the canvas centre in pixels. A canvas still laid out for 1080 x
    // 1920 is centred at (540, 960), and on a 1080 x 2400 screen 1920 - 2400 is far beyond the
    // slack.
    const glm::vec2 centre(canvas->rootMatrix()[2]);
    if (glm::any(glm::greaterThan(glm::abs(centre * 2.f - glm::vec2(screen)), glm::vec2(kSlack))))
        return 0;
    const glm::mat3 toScreen = rect.localToScreen();
    if (toScreen[0][1] != 0.f || toScreen[1][0] != 0.f) return 0;  // turned
    const Rect r = rect.rect();
    const glm::vec3 a = toScreen * glm::vec3(r.min, 1.f);
    const glm::vec3 b = toScreen * glm::vec3(r.max(), 1.f);
    // A negative scale can swap the two corners, so they are sorted again on screen.
    const glm::vec2 low = glm::min(glm::vec2(a), glm::vec2(b));
    const glm::vec2 high = glm::max(glm::vec2(a), glm::vec2(b));
    // The top is rounded down below: 210.7 gives 210, so a partly hidden row is still shaded.
    if (low.x > kSlack || high.x < static_cast<float>(screen.x) - kSlack || low.y > kSlack)
        return 0;
    // The rows wholly under it.
    return std::clamp(static_cast<int>(std::floor(high.y)), 0, screen.y);
}

void SceneCover::LateUpdate() {
    const int rows = CoveredRows();
    if (rows == 0) return;
    if (Renderer* renderer = World::Current().FindSystem<Renderer>())
        renderer->CoverBottomRows(rows);
}

}  // namespace eng
