#include "engine/platform/GpuFence.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/platform/Window.h"

namespace eng {

namespace {
// A wait is made of slices this long rather than one without end, which not every driver takes.
constexpr GLuint64 kWaitSliceNs = 1'000'000'000;

GLsync AsSync(void* sync) { return static_cast<GLsync>(sync); }
}  // namespace

GpuFence::~GpuFence() { Drop(); }

GpuFence::GpuFence(GpuFence&& other) noexcept
    : sync_(std::exchange(other.sync_, nullptr)), generation_(other.generation_) {}

GpuFence& GpuFence::operator=(GpuFence&& other) noexcept {
    if (this != &other) {
        Drop();
        sync_ = std::exchange(other.sync_, nullptr);
        generation_ = other.generation_;
    }
    return *this;
}

void GpuFence::Set() {
    Drop();
    sync_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    generation_ = Window::ContextGeneration();
    // The fence alone may stay in the driver's queue: send it, so the GPU starts on the frame now.
    glFlush();
}

void GpuFence::Wait() {
    if (sync_ && Window::HasContext() && generation_ == Window::ContextGeneration())
        while (glClientWaitSync(AsSync(sync_), GL_SYNC_FLUSH_COMMANDS_BIT, kWaitSliceNs) ==
               GL_TIMEOUT_EXPIRED) {
        }
    Drop();
}

bool GpuFence::Passed() const {
    if (!sync_ || !Window::HasContext() || generation_ != Window::ContextGeneration()) return true;
    GLint status = GL_UNSIGNALED;
    glGetSynciv(AsSync(sync_), GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
}

void GpuFence::Drop() {
    if (sync_ && Window::HasContext() && generation_ == Window::ContextGeneration())
        glDeleteSync(AsSync(sync_));
    sync_ = nullptr;
}

}  // namespace eng
