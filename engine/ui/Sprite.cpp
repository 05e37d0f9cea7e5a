/*
 * Cuts a pixel rectangle out of a shared texture and derives its texture coordinates and its ink,
 * the part that is not fully transparent. The constructors delegate to one another until all three
 * values are known, and only the last one fills the members.
 */
#include "engine/ui/Sprite.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vector_relational.hpp>

#include "engine/render/Texture.h"

namespace eng {

namespace {
Rect Whole(const Texture* t) {
    return t ? Rect{{0.f, 0.f}, {static_cast<float>(t->width()), static_cast<float>(t->height())}}
             : Rect{};
}

// The ink read from the texture's own pixels, where filtering cannot reach past a texel of it.
Rect InkFromPixels(const Texture* t, Rect pixelRect) {
    // Mipmaps blend in texels from farther away and repeat brings in the opposite edge, so a
    // margin of one texel would not be enough.
    if (!t || t->texelBytes() != 4 || t->pixels().empty() || t->options().mipmaps ||
        t->options().repeat)
        return pixelRect;
    return Sprite::InkOf(t->pixels().data(), {t->width(), t->height()}, pixelRect);
}
}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture) : Sprite(texture, Whole(texture.get())) {}

// The texture is copied, not moved: arguments are evaluated in no fixed order, and a move could
// empty it before get() runs.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixelRect)
    : Sprite(texture, pixelRect, InkFromPixels(texture.get(), pixelRect)) {}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, Rect inkRect)
    : texture_(std::move(texture)), pixelRect_(pixelRect), inkRect_(inkRect) {
    // Leaves the default coordinates 0 and 1 instead of dividing by zero.
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return;
    const glm::vec2 full{static_cast<float>(texture_->width()),
                         static_cast<float>(texture_->height())};
    uvMin_ = pixelRect.min / full;
    uvSize_ = pixelRect.size / full;
}

Rect Sprite::InkOf(const uint8_t* rgba, glm::ivec2 textureSize, Rect pixelRect) {
    const glm::ivec2 from = glm::max(glm::ivec2(glm::floor(pixelRect.min)) - 1, glm::ivec2(0));
    const glm::ivec2 to = glm::min(glm::ivec2(glm::ceil(pixelRect.max())) + 1, textureSize);
    // Starts inside out, so the first texel found sets both corners and an unchanged pair means no
    // ink.
    glm::ivec2 low = to, high = from;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x)
            if (rgba[(static_cast<size_t>(y) * static_cast<size_t>(textureSize.x) +
                      static_cast<size_t>(x)) *
                         4 +
                     3]) {
                low = glm::min(low, glm::ivec2(x, y));
                // The upper corner is exclusive: a lone texel at (5, 7) gives size (1, 1).
                high = glm::max(high, glm::ivec2(x + 1, y + 1));
            }
    if (high.x <= low.x) return Rect{pixelRect.min, glm::vec2{0.f}};
    return Rect{glm::vec2(low), glm::vec2(high - low)};
}

}  // namespace eng
