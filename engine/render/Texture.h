#pragma once
// An RGBA8 texture, or one byte a texel read as alpha. The pixels stay in memory (top row first,
// so v = 0 is the image's top) and are uploaded when the texture is first bound and again after
// each change (only the changed rectangle), so textures can be made headless or before the
// window opens, and survive a new GL context. A texture whose owner makes it anew for each
// context frees its pixels once they are on the GPU instead (`keepPixels` off).
#include <cstdint>
#include <vector>

namespace eng {

struct TextureOptions {
    bool linear = true;   // bilinear filtering; false: nearest (pixel art, masks)
    bool repeat = false;  // wrap instead of clamping at the edges
    bool mipmaps = false;
    // One byte a texel, sampled as alpha (rgb 0): a glyph atlas's distance field in a quarter
    // of the memory.
    bool alphaOnly = false;
    // Off: the pixels are freed once uploaded; pixels() is then empty, the texture is lost with
    // its context, and only Update changes it.
    bool keepPixels = true;
};

class Texture {
  public:
    // texels: width * height * texelBytes(), top row first; null leaves it transparent black.
    Texture(int width, int height, const uint8_t* texels = nullptr, TextureOptions options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const TextureOptions& options() const { return options_; }
    int texelBytes() const { return options_.alphaOnly ? 1 : 4; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Replaces the whole image (width * height * texelBytes(), top row first).
    void Update(const uint8_t* texels);
    // Replaces a rectangle (x, y from the top left; w * h * texelBytes()); clipped to the
    // texture. Ignored once the pixels were freed.
    void UpdateRegion(int x, int y, int w, int h, const uint8_t* texels);

    // Binds to a texture unit, uploading first when needed. False without a GL context.
    bool Bind(int unit = 0);
    // Uploads now instead of at the first bind, so a texture that keeps no pixels frees them at
    // once. False without a GL context.
    bool UploadNow() { return id() != 0; }
    // The GL texture name, uploading first when needed (0 without a context).
    unsigned id();

  private:
    void Upload();
    void MarkChanged(int x0, int y0, int x1, int y1);

    int width_;
    int height_;
    TextureOptions options_;
    std::vector<uint8_t> pixels_;
    unsigned id_ = 0;
    uint32_t generation_ = 0;
    bool dirty_ = true;
    // What changed since the last upload (x0, y0, x1, y1); all of it for a first upload.
    int changed_[4] = {0, 0, 0, 0};
};

}  // namespace eng
