#pragma once
// An offscreen framebuffer the renderer draws into: colour and depth (optionally
// multisampled), a depth texture with comparison sampling for shadow maps, or one channel of
// light (a baked shadow term) without depth.
#include <cstdint>
#include <glm/vec2.hpp>

namespace eng {

class RenderTarget {
  public:
    enum class Kind { Color, ShadowDepth, Light };

    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)makes the buffers when the size, samples or context changed. Samples above 1 make
    // multisampled colour that must be resolved (ResolveInto) before it can be sampled.
    void Ensure(Kind kind, glm::ivec2 size, int samples = 1);
    // Binds it for drawing, with a viewport over all of it.
    void Bind() const;
    // Copies the colour into a single-sampled target of the same size.
    void ResolveInto(const RenderTarget& target) const;
    // Frees the buffers (the next Ensure makes them again): for a target not needed now.
    void Release();

    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }
    unsigned framebuffer() const { return framebuffer_; }
    // The colour or depth texture (0 for multisampled colour).
    unsigned texture() const { return texture_; }

  private:
    Kind kind_ = Kind::Color;
    glm::ivec2 size_{0};
    int samples_ = 0;
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace eng
