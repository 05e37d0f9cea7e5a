/*
 * Keeps an image in memory and brings its GL texture up to date as late as possible. The
 * constructor, Update and UpdateRegion write the pixels and widen one changed rectangle, without
 * any GL call. Bind and id run Upload when the texture is dirty, has no GL name yet, or belongs to
 * an earlier context generation. Upload then creates the texture with its whole image or patches
 * the rectangle, and resets the change tracking.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/platform/Window.h"

namespace eng {

namespace {
struct GlFormat {
    GLint internal;
    GLenum format;
};

// ES and WebGL keep unsized alpha textures; a desktop core context has none, so there the byte
// goes into red and is swizzled into alpha.
GlFormat FormatOf(const TextureOptions& options) {
    if (!options.alphaOnly) return {GL_RGBA8, GL_RGBA};
    const Window* window = Window::Current();
    if (window && !window->isGles()) return {GL_R8, GL_RED};
    return {GL_ALPHA, GL_ALPHA};
}
}  // namespace

Texture::Texture(int width, int height, const uint8_t* texels, TextureOptions options)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), options_(options) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * texelBytes(), 0);
    MarkChanged(0, 0, width_, height_);
    // Pixels for a size that had to be corrected would be read past their end.
    if (texels && width == width_ && height == height_) Update(texels);
}

Texture::~Texture() {
    // A name from an earlier context may since have been given to another texture, so it is
    // deleted only in the generation that made it.
    if (id_ && Window::HasContext() && generation_ == Window::ContextGeneration())
        glDeleteTextures(1, &id_);
}

void Texture::MarkChanged(int x0, int y0, int x1, int y1) {
    int* c = changed_;
    // An empty rectangle is replaced, not joined, or its zeros would stretch the union to the
    // corner: after a reset (10, 10, 20, 20) is stored as it is, and adding (30, 5, 40, 15) gives
    // (10, 5, 40, 20).
    const bool none = c[0] >= c[2] || c[1] >= c[3];
    c[0] = none ? x0 : std::min(c[0], x0);
    c[1] = none ? y0 : std::min(c[1], y0);
    c[2] = none ? x1 : std::max(c[2], x1);
    c[3] = none ? y1 : std::max(c[3], y1);
    dirty_ = true;
}

void Texture::Update(const uint8_t* texels) {
    pixels_.assign(texels, texels + static_cast<size_t>(width_) * height_ * texelBytes());
    MarkChanged(0, 0, width_, height_);
}

void Texture::UpdateRegion(int x, int y, int w, int h, const uint8_t* texels) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1 || pixels_.empty()) return;
    const size_t bytes = static_cast<size_t>(texelBytes());
    for (int row = y0; row < y1; ++row) {
        // Source rows stay w texels apart even when clipped: with x = -2 and w = 5 on a wide
        // texture, each row skips 2 texels and copies 3.
        const uint8_t* src = texels + (static_cast<size_t>(row - y) * w + (x0 - x)) * bytes;
        uint8_t* dst = pixels_.data() + (static_cast<size_t>(row) * width_ + x0) * bytes;
        std::copy(src, src + static_cast<size_t>(x1 - x0) * bytes, dst);
    }
    MarkChanged(x0, y0, x1, y1);
}

void Texture::Upload() {
    if (generation_ != Window::ContextGeneration()) {
        id_ = 0;  // its name belonged to a context that is gone
        generation_ = Window::ContextGeneration();
    }
    // A new name has no storage yet, so the whole image goes up whatever changed_ says.
    const bool created = id_ == 0;
    const GlFormat format = FormatOf(options_);
    if (created) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are tightly packed, and with one-byte texels their length need not be a multiple of
    // GL's default alignment of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* texels = pixels_.empty() ? nullptr : pixels_.data();
    if (created) {
        const GLint wrap = options_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const GLint mag = options_.linear ? GL_LINEAR : GL_NEAREST;
        const GLint min = options_.mipmaps ? (options_.linear ? GL_LINEAR_MIPMAP_LINEAR
                                                              : GL_NEAREST_MIPMAP_NEAREST)
                                           : mag;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
#ifndef __EMSCRIPTEN__  // WebGL has no swizzle; the browser always takes the alpha format
        if (format.format == GL_RED) {
            const GLint swizzle[] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
#endif
        // Without pixels (freed in a context that is gone) it starts empty for its owner to fill.
        glTexImage2D(GL_TEXTURE_2D, 0, format.internal, width_, height_, 0, format.format,
                     GL_UNSIGNED_BYTE, texels);
    } else if (texels) {
        const int x0 = changed_[0], y0 = changed_[1];
        // The source rows are full texture rows though the rectangle may be narrower. The 0
        // afterwards restores the default, since this setting belongs to the context and would
        // skew later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, changed_[2] - x0, changed_[3] - y0, format.format,
                        GL_UNSIGNED_BYTE,
                        texels + (static_cast<size_t>(y0) * width_ + x0) * texelBytes());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    if (!options_.keepPixels) std::vector<uint8_t>().swap(pixels_);
    changed_[0] = changed_[1] = changed_[2] = changed_[3] = 0;
    dirty_ = false;
}

bool Texture::Bind(int unit) {
    if (!Window::HasContext()) return false;
    glActiveTexture(GL_TEXTURE0 + unit);
    if (dirty_ || id_ == 0 || generation_ != Window::ContextGeneration())
        Upload();
    else
        glBindTexture(GL_TEXTURE_2D, id_);
    return true;
}

// Unlike Bind this selects no unit, so an upload it triggers replaces the 2D texture bound on the
// active one.
unsigned Texture::id() {
    if (!Window::HasContext()) return 0;
    if (dirty_ || id_ == 0 || generation_ != Window::ContextGeneration()) Upload();
    return id_;
}

}  // namespace eng
