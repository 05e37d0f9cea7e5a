#pragma once
// A picture for UI images: a rectangle of a texture. Sprites share their texture, so many
// sprites cut from one atlas draw in one batch.
#include <glm/vec2.hpp>
#include <memory>

#include "engine/ui/RectTransform.h"

namespace eng {

class Texture;

class Sprite {
  public:
    // The whole texture.
    explicit Sprite(std::shared_ptr<Texture> texture);
    // A rectangle of it in pixels, x and y from the top left.
    Sprite(std::shared_ptr<Texture> texture, Rect pixelRect);

    Texture* texture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
    // Same key, same texture: the canvas batches them together.
    const void* textureKey() const { return texture_.get(); }
    // In pixels.
    glm::vec2 size() const { return pixelRect_.size; }
    // Texture coordinates of the top-left corner and the extent (v grows downward).
    glm::vec2 uvMin() const { return uvMin_; }
    glm::vec2 uvSize() const { return uvSize_; }

  private:
    std::shared_ptr<Texture> texture_;
    Rect pixelRect_;
    glm::vec2 uvMin_{0.f};
    glm::vec2 uvSize_{1.f};
};

}  // namespace eng
