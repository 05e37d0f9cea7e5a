#include "engine/ui/Sprite.h"

#include "engine/render/Texture.h"

namespace eng {

namespace {
Rect Whole(const Texture* t) {
    return t ? Rect{{0.f, 0.f}, {static_cast<float>(t->width()), static_cast<float>(t->height())}}
             : Rect{};
}
}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture) : Sprite(texture, Whole(texture.get())) {}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixelRect)
    : texture_(std::move(texture)), pixelRect_(pixelRect) {
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return;
    const glm::vec2 full{static_cast<float>(texture_->width()),
                         static_cast<float>(texture_->height())};
    uvMin_ = pixelRect.min / full;
    uvSize_ = pixelRect.size / full;
}

}  // namespace eng
