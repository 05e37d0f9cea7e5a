/*
 * Draws shapes from signed distances and gradients from blended colours, each into a new texture.
 * In the distance functions min joins shapes, max with a negated distance cuts one out, and
 * subtracting a number grows a shape and rounds its corners. Rasterize asks such a function about
 * each pixel centre and turns the answer into alpha, so it must be in pixels. Circle and
 * RoundedRect measure in pixels directly, while MakeIcon scales the icons' unit square up.
 */
#include "engine/ui/SpriteShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace eng {

namespace {

using glm::vec2;

// Signed distances in the icon's unit square (-1..1, y up); negative inside.
float Disc(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// The half size includes the rounding: the box is shrunk by r, measured, then grown by r again.
// The length term covers points outside, the min term those inside. With half (5, 5) and r 1, the
// centre gives q = (-4, -4) and 0 - 4 - 1 = -5.
float Box(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, vec2{0.f})) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // The nearest point's place between a and b, clamped so that both ends become round caps. The
    // two points must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}

// Distance to a closed polygon (any winding, convex or not).
template <size_t N>
float Polygon(vec2 p, const std::array<vec2, N>& v) {
    // Squared distances are compared, and the root is taken once at the end.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.f;
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips the sign for each edge that crosses p's height on one side of it; an odd number of
        // flips means inside. Pairing >= with < counts a corner shared by two edges only once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float Chevron(vec2 p) {  // pointing left
    return std::min(Segment(p, {0.3f, 0.62f}, {-0.32f, 0.f}, 0.16f),
                    Segment(p, {-0.32f, 0.f}, {0.3f, -0.62f}, 0.16f));
}

float Star(vec2 p) {
    std::array<vec2, 10> v{};
    for (size_t i = 0; i < v.size(); ++i) {
        // The first point stands straight up and radii alternate between tip and notch. The shift
        // by 0.06 centres the star better: its tips reach from about -0.83 to 0.89 instead of
        // -0.77 to 0.95.
        const float a = glm::radians(90.f + 36.f * static_cast<float>(i));
        const float r = i % 2 ? 0.42f : 0.95f;
        v[i] = {r * std::cos(a), r * std::sin(a) - 0.06f};
    }
    return Polygon(p, v);
}

float Lock(vec2 p) {
    const float body = Box(p, {0.f, -0.32f}, {0.62f, 0.5f}, 0.14f);
    // The absolute value turns the circle into a band 0.22 thick. Only its upper half counts, as
    // 1e9 never wins the min; the legs carry it down into the body, whose top is also at 0.18.
    const float arch = p.y > 0.18f ? std::abs(Disc(p, {0.f, 0.18f}, 0.38f)) - 0.11f : 1e9f;
    const float legs = std::min(Segment(p, {-0.38f, 0.18f}, {-0.38f, -0.1f}, 0.11f),
                                Segment(p, {0.38f, 0.18f}, {0.38f, -0.1f}, 0.11f));
    const float keyhole =
        std::min(Disc(p, {0.f, -0.24f}, 0.12f), Box(p, {0.f, -0.45f}, {0.05f, 0.16f}, 0.04f));
    return std::max(std::min({body, arch, legs}), -keyhole);
}

// Eight square teeth around a ring with a hole.
float Gear(vec2 p) {
    constexpr int kTeeth = 8;
    const float step = glm::radians(360.f / kTeeth);
    // Folded into one tooth's sector, the tooth standing on the +y axis.
    const float angle = std::atan2(p.x, p.y);
    // The angle is measured from +y, so a point at 50 degrees rounds to the tooth at 45 and is
    // folded to 5. One box then serves all the teeth.
    const float folded = angle - step * std::round(angle / step);
    const vec2 q = glm::length(p) * vec2{std::sin(folded), std::cos(folded)};
    // Reaches from 0.52 to 0.92, starting inside the ring's 0.66 so that no gap shows between
    // them.
    const float tooth = Box(q, {0.f, 0.72f}, {0.15f, 0.2f}, 0.05f);
    const float ring = Disc(p, {0.f, 0.f}, 0.66f);
    return std::max(std::min(ring, tooth), -Disc(p, {0.f, 0.f}, 0.27f));
}

float IconDistance(SpriteShapes::Icon icon, vec2 p) {
    using Icon = SpriteShapes::Icon;
    switch (icon) {
        case Icon::Play:
            return Polygon(p, std::array<vec2, 3>{vec2{-0.5f, -0.72f}, vec2{0.78f, 0.f},
                                                  vec2{-0.5f, 0.72f}}) -
                   0.06f;
        case Icon::Left:
            return Chevron(p);
        case Icon::Right:
            // The point is mirrored or turned, not the shape. For Up, the point (0, 0.32) becomes
            // (-0.32, 0), the chevron's tip.
            return Chevron({-p.x, p.y});
        case Icon::Up:
            return Chevron({-p.y, p.x});
        case Icon::Down:
            return Chevron({p.y, p.x});
        case Icon::Star:
            return Star(p);
        case Icon::Check:
            return std::min(Segment(p, {-0.62f, 0.02f}, {-0.2f, -0.42f}, 0.14f),
                            Segment(p, {-0.2f, -0.42f}, {0.65f, 0.5f}, 0.14f));
        case Icon::Cross:
            return std::min(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.15f),
                            Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.15f));
        case Icon::Plus:
            return std::min(Segment(p, {-0.65f, 0.f}, {0.65f, 0.f}, 0.15f),
                            Segment(p, {0.f, -0.65f}, {0.f, 0.65f}, 0.15f));
        case Icon::Minus:
            return Segment(p, {-0.65f, 0.f}, {0.65f, 0.f}, 0.15f);
        case Icon::Lock:
            return Lock(p);
        case Icon::Coin:
            // Cuts a groove between radii 0.59 and 0.73 out of the disc.
            return std::max(Disc(p, {0.f, 0.f}, 0.94f),
                            -(std::abs(Disc(p, {0.f, 0.f}, 0.66f)) - 0.07f));
        case Icon::Video:
            // The triangle's tip at 0.3 lies inside the body, which ends at 0.34, so the two join.
            return std::min(Box(p, {-0.22f, 0.f}, {0.56f, 0.46f}, 0.14f),
                            Polygon(p, std::array<vec2, 3>{vec2{0.3f, 0.f}, vec2{0.92f, 0.42f},
                                                           vec2{0.92f, -0.42f}}));
        case Icon::Gear:
            return Gear(p);
        case Icon::Pause:
            return std::min(Box(p, {-0.3f, 0.f}, {0.17f, 0.66f}, 0.07f),
                            Box(p, {0.3f, 0.f}, {0.17f, 0.66f}, 0.07f));
    }
    // A value outside the enum counts as far outside, which gives a fully transparent sprite.
    return 1e9f;
}

// Renders a white shape from a distance function over the unit square; pixelsPerUnit turns
// its distances into pixels for a one-pixel antialiased edge.
template <class F>
std::shared_ptr<Sprite> Rasterize(int width, int height, F distance) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Transparent pixels are white too, so filtering at the edge does not blend in a dark fringe.
    // Only alpha is written below.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixel centres, y up from the bottom row.
            const vec2 px{static_cast<float>(x) + 0.5f, static_cast<float>(height - y) - 0.5f};
            const float d = distance(px);
            // Alpha falls from 1 to 0 between half a pixel inside and half a pixel outside; a
            // centre right on the edge gets 128.
            rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] =
                static_cast<uint8_t>(std::clamp(0.5f - d, 0.f, 1.f) * 255.f + 0.5f);
        }
    return std::make_shared<Sprite>(std::make_shared<Texture>(width, height, rgba.data()));
}

}  // namespace

std::shared_ptr<Sprite> SpriteShapes::Circle(int diameter) {
    const float r = static_cast<float>(diameter) * 0.5f;
    return Rasterize(diameter, diameter, [r](vec2 p) { return glm::length(p - vec2{r}) - r; });
}

std::shared_ptr<Sprite> SpriteShapes::RoundedRect(int width, int height, float radius) {
    const vec2 half{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    // A larger radius would turn the inner box inside out. For 40 x 20 a radius of 30 becomes 10,
    // which gives round ends.
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    return Rasterize(width, height, [half, radius](vec2 p) { return Box(p, half, half, radius); });
}

std::shared_ptr<Sprite> SpriteShapes::Gradient(int width, int height, const glm::vec4& from,
                                               const glm::vec4& to, bool horizontal) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int along = horizontal ? x : y;
            const int length = horizontal ? width : height;
            // Dividing by length - 1 makes the last pixel exactly the end colour; a single pixel
            // takes the start colour instead of dividing by zero.
            const float t =
                length > 1 ? static_cast<float>(along) / static_cast<float>(length - 1) : 0.f;
            const glm::vec4 c = glm::mix(from, to, t);
            uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<uint8_t>(std::clamp(c[k], 0.f, 1.f) * 255.f + 0.5f);
        }
    return std::make_shared<Sprite>(std::make_shared<Texture>(width, height, rgba.data()));
}

std::shared_ptr<Sprite> SpriteShapes::MakeIcon(Icon icon, int size) {
    const float half = static_cast<float>(size) * 0.5f;
    return Rasterize(size, size, [icon, half](vec2 p) {
        // Distances are scaled back to pixels. At size 128 the factor is 64; without it the soft
        // edge would be 64 pixels wide.
        return IconDistance(icon, (p - vec2{half}) / half) * half;
    });
}

}  // namespace eng
