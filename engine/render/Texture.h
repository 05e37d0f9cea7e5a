#pragma once
// An RGBA8 texture. The pixels stay in memory (top row first, so v = 0 is the image's top) and
// are uploaded when the texture is first bound and again after each change, so textures can be
// made headless or before the window opens, and survive a new GL context.
#include <cstdint>
#include <vector>

namespace eng {

struct TextureOptions {
    bool linear = true;   // bilinear filtering; false: nearest (pixel art, masks)
    bool repeat = false;  // wrap instead of clamping at the edges
    bool mipmaps = false;
};

class Texture {
  public:
    // rgba: width * height * 4 bytes, top row first; null leaves it transparent black.
    Texture(int width, int height, const uint8_t* rgba = nullptr, TextureOptions options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const TextureOptions& options() const { return options_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Replaces the whole image (width * height * 4 bytes, top row first).
    void Update(const uint8_t* rgba);
    // Replaces a rectangle (x, y from the top left; w * h * 4 bytes); clipped to the texture.
    void UpdateRegion(int x, int y, int w, int h, const uint8_t* rgba);

    // Binds to a texture unit, uploading first when needed. False without a GL context.
    bool Bind(int unit = 0);
    // The GL texture name, uploading first when needed (0 without a context).
    unsigned id();

  private:
    void Upload();

    int width_;
    int height_;
    TextureOptions options_;
    std::vector<uint8_t> pixels_;
    unsigned id_ = 0;
    uint32_t generation_ = 0;
    bool dirty_ = true;
};

}  // namespace eng
