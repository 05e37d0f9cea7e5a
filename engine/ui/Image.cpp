#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"

namespace eng {

namespace {

// Maps local points of the full rectangle to the sprite's texture coordinates (v down).
struct UvMap {
    Rect rect;
    glm::vec2 uvMin{0.f};
    glm::vec2 uvSize{1.f};
    glm::vec2 operator()(glm::vec2 p) const {
        const glm::vec2 t = (p - rect.min) / rect.size;
        return uvMin + glm::vec2(t.x, 1.f - t.y) * uvSize;
    }
};

// Clockwise angle from straight up, in degrees, at which a radial fill starts.
float StartAngle(Image::FillOrigin origin) {
    switch (origin) {
        case Image::FillOrigin::Top:
            return 0.f;
        case Image::FillOrigin::Right:
            return 90.f;
        case Image::FillOrigin::Bottom:
            return 180.f;
        case Image::FillOrigin::Left:
            return 270.f;
    }
    return 0.f;
}

// Point on the square [-1, 1]^2 in the direction of a clockwise-from-up angle. Angles are
// measured on the rectangle squashed to a square, so an eighth of a turn always ends on a
// corner, whatever the aspect.
glm::vec2 OnSquare(float degrees) {
    const float r = glm::radians(degrees);
    const glm::vec2 d{std::sin(r), std::cos(r)};
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void Image::SetFill(FillMethod method, FillOrigin origin, bool clockwise) {
    fillMethod_ = method;
    fillOrigin_ = origin;
    fillClockwise_ = clockwise;
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

Rect Image::DrawnRect() const {
    Rect r = rectTransform().rect();
    if (!preserveAspect_ || !sprite_ || sprite_->size().x <= 0.f || sprite_->size().y <= 0.f)
        return r;
    // The largest box of the sprite's shape, centred in the rectangle.
    const float aspect = sprite_->size().x / sprite_->size().y;
    const glm::vec2 fitted = r.size.x / r.size.y > aspect ? glm::vec2{r.size.y * aspect, r.size.y}
                                                          : glm::vec2{r.size.x, r.size.x / aspect};
    return {r.center() - fitted * 0.5f, fitted};
}

void Image::Populate(UiMesh& mesh, const glm::mat3& toScreen) {
    const Rect r = DrawnRect();
    if (r.size.x <= 0.f || r.size.y <= 0.f) return;
    const bool filled = fillMethod_ != FillMethod::None;
    if (filled && fillAmount_ <= 0.f) return;
    const glm::vec4 color = drawColor();
    if (color.a <= 0.f) return;  // still hit by the pointer, just not drawn

    const bool textured = sprite_ && sprite_->texture();
    UiShape shape;
    shape.toScreen = toScreen;
    shape.center = r.center();
    shape.halfSize = r.size * 0.5f;
    shape.cornerRadius = std::min(cornerRadius_, std::min(r.size.x, r.size.y) * 0.5f);
    shape.shade = textured ? UiShade::Sprite : UiShade::Solid;
    shape.sprite = textured ? sprite_.get() : nullptr;
    shape.color = PackColor(color);
    if (filled && fillMethod_ == FillMethod::Radial360 && fillAmount_ < 1.f) {
        mesh.Begin(shape);
        PopulateRadial(mesh, r);
        return;
    }
    glm::vec2 lo = r.min, hi = r.max();
    if (filled && fillMethod_ != FillMethod::Radial360) {
        // Cut the rectangle along one axis, from the origin's side.
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        const float length = r.size[axis] * fillAmount_;
        if (fillOrigin_ == FillOrigin::Right || fillOrigin_ == FillOrigin::Top)
            lo[axis] = hi[axis] - length;
        else
            hi[axis] = lo[axis] + length;
    }
    if (textured && sprite_->pixelRect().size.x > 0.f && sprite_->pixelRect().size.y > 0.f) {
        // Pixels more than a texel from the ink sample only clear texels: leave them out, as
        // the rasteriser pays for every pixel of the quad.
        const Rect& sprite = sprite_->pixelRect();
        const Rect& ink = sprite_->inkRect();
        if (ink.size.x <= 0.f || ink.size.y <= 0.f) return;
        const glm::vec2 unitsPerTexel = r.size / sprite.size;
        const glm::vec2 from = (ink.min - 1.f - sprite.min) * unitsPerTexel;
        const glm::vec2 to = (ink.max() + 1.f - sprite.min) * unitsPerTexel;
        // Texture rows run down, local y up.
        lo = glm::max(lo, glm::vec2{r.min.x + from.x, r.max().y - to.y});
        hi = glm::min(hi, glm::vec2{r.min.x + to.x, r.max().y - from.y});
    }
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    mesh.Begin(shape);
    UvMap uv{r, textured ? sprite_->uvMin() : glm::vec2{0.f},
             textured ? sprite_->uvSize() : glm::vec2{1.f}};
    const std::array<glm::vec2, 4> corners{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    std::array<uint32_t, 4> ids{};
    for (size_t i = 0; i < 4; ++i) ids[i] = mesh.Vertex(corners[i], uv(corners[i]));
    mesh.Quad(ids[0], ids[1], ids[2], ids[3]);
}

void Image::PopulateRadial(UiMesh& mesh, const Rect& r) {
    const glm::vec2 c = r.center();
    const glm::vec2 half = r.size * 0.5f;
    const bool textured = sprite_ && sprite_->texture();
    UvMap uv{r, textured ? sprite_->uvMin() : glm::vec2{0.f},
             textured ? sprite_->uvSize() : glm::vec2{1.f}};
    auto vertexAt = [&](float degrees) {
        const glm::vec2 p = c + OnSquare(degrees) * half;
        return mesh.Vertex(p, uv(p));
    };

    const float start = StartAngle(fillOrigin_);
    const float sweep = 360.f * fillAmount_;
    const float dir = fillClockwise_ ? 1.f : -1.f;
    const uint32_t centre = mesh.Vertex(c, uv(c));
    uint32_t previous = vertexAt(start);
    // The square's corners sit at 45 + 90k degrees; the fan turns at each one it passes.
    const float firstCorner = fillClockwise_ ? std::floor((start - 45.f) / 90.f) + 1.f
                                             : std::ceil((start - 45.f) / 90.f) - 1.f;
    for (float k = firstCorner;; k += dir) {
        const float corner = 45.f + 90.f * k;
        if ((corner - start) * dir >= sweep) break;
        const uint32_t next = vertexAt(corner);
        mesh.Triangle(centre, previous, next);
        previous = next;
    }
    mesh.Triangle(centre, previous, vertexAt(start + dir * sweep));
}

}  // namespace eng
