#pragma once
// A picture for UI images: a rectangle of a texture. Sprites share their texture, so many
// sprites cut from one atlas draw in one batch.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>

#include "engine/ui/RectTransform.h"

namespace eng {

class Texture;

class Sprite {
  public:
    // The whole texture.
    explicit Sprite(std::shared_ptr<Texture> texture);
    // A rectangle of it in pixels, x and y from the top left. The ink (inkRect) is read from the
    // texture's pixels now, when it keeps them; a texture changed later must get a new sprite.
    Sprite(std::shared_ptr<Texture> texture, Rect pixelRect);
    // With the ink given (texture pixels, same frame as pixelRect), for a texture that keeps
    // no pixels.
    Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, Rect inkRect);

    // The smallest rectangle holding every texel that is not fully transparent, of RGBA texels
    // (top row first) in pixelRect and the texel around it that bilinear filtering blends in;
    // of zero size when there is none.
    static Rect InkOf(const uint8_t* rgba, glm::ivec2 textureSize, Rect pixelRect);

    Texture* texture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
    // Same key, same texture: the canvas batches them together.
    const void* textureKey() const { return texture_.get(); }
    // In pixels.
    glm::vec2 size() const { return pixelRect_.size; }
    // Texture pixels, x and y from the top left.
    const Rect& pixelRect() const { return pixelRect_; }
    // The part of the texture that is not fully transparent (texture pixels, x and y from the
    // top left): more than a texel outside it the sprite draws nothing. Its whole rectangle when
    // unknown (no pixels kept, mipmaps or wrapping).
    const Rect& inkRect() const { return inkRect_; }
    // Texture coordinates of the top-left corner and the extent (v grows downward).
    glm::vec2 uvMin() const { return uvMin_; }
    glm::vec2 uvSize() const { return uvSize_; }

  private:
    std::shared_ptr<Texture> texture_;
    Rect pixelRect_;
    Rect inkRect_;
    glm::vec2 uvMin_{0.f};
    glm::vec2 uvSize_{1.f};
};

}  // namespace eng
