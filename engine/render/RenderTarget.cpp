/*
 * Owns the GL names of one framebuffer and its attachments, tied to the context generation they
 * were made in. Ensure has to run before Bind or ResolveInto, since framebuffer name 0 is the
 * window's own. When nothing changed Ensure returns early without binding, so callers bind the
 * target themselves before drawing.
 */
#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace eng {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    // Names mean something only in the context that made them: in a later one the same numbers may
    // belong to other objects, so they are dropped without a delete.
    if (framebuffer_ && Window::HasContext() && generation_ == Window::ContextGeneration()) {
        glDeleteFramebuffers(1, &framebuffer_);
        if (texture_) glDeleteTextures(1, &texture_);
        if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
        if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    }
    framebuffer_ = texture_ = colorBuffer_ = depthBuffer_ = 0;
    size_ = glm::ivec2(0);
}

void RenderTarget::Ensure(Kind kind, glm::ivec2 size, int samples) {
    // A size of (0, 720) becomes (1, 720), as an attachment without area leaves the framebuffer
    // incomplete.
    size = glm::max(size, glm::ivec2(1));
    // Forced before the comparison below, so asking for a 4-sample Light target does not rebuild
    // it each time.
    if (kind != Kind::Color) samples = 1;
    // Has to precede both the early return, which would accept dead names, and Release, which
    // would delete them in the new context once the generation is updated.
    if (generation_ != Window::ContextGeneration()) {
        framebuffer_ = texture_ = colorBuffer_ = depthBuffer_ = 0;  // a gone context's names
        size_ = glm::ivec2(0);
        generation_ = Window::ContextGeneration();
    }
    if (framebuffer_ && kind == kind_ && size == size_ && samples == samples_) return;
    Release();
    kind_ = kind;
    size_ = size;
    samples_ = samples;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (kind == Kind::ShadowDepth) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // 16 bits: each map's depth range is fitted to its casters, and half the memory.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size.x, size.y, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // With the compare mode below, linear filtering lets one fetch blend several depth
        // comparisons.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A lookup gives 1 (lit) where the reference depth is at most the stored one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        const GLenum none = GL_NONE;
        // There is no colour attachment, so drawing and reading colour are turned off for this
        // framebuffer.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    } else {
        // The multisampled colour lives in a renderbuffer, so texture_ stays 0 here.
        if (samples > 1) {
            glGenRenderbuffers(1, &colorBuffer_);
            glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      colorBuffer_);
        } else {
            glGenTextures(1, &texture_);
            glBindTexture(GL_TEXTURE_2D, texture_);
            if (kind == Kind::Light)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE,
                             nullptr);
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
            // Only level 0 exists, and the default minifying filter would need mipmaps.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_,
                                   0);
        }
        if (kind != Kind::Light) {
            glGenRenderbuffers(1, &depthBuffer_);
            glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
            // Colour and depth must agree in sample count; 0 gives plain storage to match the
            // single-sampled texture.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                             GL_DEPTH24_STENCIL8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      depthBuffer_);
        }
    }
    // Only logged: the names are kept, so the next Ensure with equal arguments returns early.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogWarning("renderer: an offscreen framebuffer is incomplete");
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::ResolveInto(const RenderTarget& target) const {
    // Read and draw bindings differ afterwards, so bind a target before drawing again. Depth is
    // not copied.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, target.size_.x, target.size_.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace eng
