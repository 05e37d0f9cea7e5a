#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/platform/Window.h"

namespace eng {

Texture::Texture(int width, int height, const uint8_t* rgba, TextureOptions options)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), options_(options) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    // Pixels for a size that had to be corrected would be read past their end.
    if (rgba && width == width_ && height == height_) Update(rgba);
}

Texture::~Texture() {
    if (id_ && Window::HasContext() && generation_ == Window::ContextGeneration())
        glDeleteTextures(1, &id_);
}

void Texture::Update(const uint8_t* rgba) {
    std::copy(rgba, rgba + pixels_.size(), pixels_.begin());
    dirty_ = true;
}

void Texture::UpdateRegion(int x, int y, int w, int h, const uint8_t* rgba) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* src = rgba + (static_cast<size_t>(row - y) * w + (x0 - x)) * 4;
        uint8_t* dst = pixels_.data() + (static_cast<size_t>(row) * width_ + x0) * 4;
        std::copy(src, src + static_cast<size_t>(x1 - x0) * 4, dst);
    }
    dirty_ = true;
}

void Texture::Upload() {
    if (generation_ != Window::ContextGeneration()) {
        id_ = 0;  // its name belonged to a context that is gone
        generation_ = Window::ContextGeneration();
    }
    const bool created = id_ == 0;
    if (created) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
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
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels_.data());
    }
    if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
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

unsigned Texture::id() {
    if (!Window::HasContext()) return 0;
    if (dirty_ || id_ == 0 || generation_ != Window::ContextGeneration()) Upload();
    return id_;
}

}  // namespace eng
