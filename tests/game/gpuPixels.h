#pragma once
// What a texture holds on the GPU, for textures that keep no CPU copy (model icons).
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Texture.h"

struct gpuPixels {
    // RGBA8, top row first; empty without a context.
    static std::vector<uint8_t> Of(eng::Texture& texture) {
        std::vector<uint8_t> pixels;
        if (!texture.UploadNow()) return pixels;
        unsigned framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id(),
                               0);
        eng::Window::ReadFramebuffer(framebuffer, {texture.width(), texture.height()}, pixels);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }
};
