// The window's frame loop: frames while the window is shown, none while it is hidden, and the
// world's clocks standing still meanwhile; at most one frame in flight where the swap does not
// wait for the GPU (the offscreen driver), and none while hidden.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/GpuFence.h"
#include "engine/platform/Window.h"
#include "tests/engine/sdlEvents.h"

namespace {

class RenderCounter : public eng::System {
  public:
    void Render() override { ++frames; }
    int frames = 0;
};

class FramePacing : public ::testing::Test {
  protected:
    void SetUp() override {
        window = eng::Window::Open();
        ASSERT_NE(window, nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        world = std::make_unique<eng::World>();
        world->AddSystem(&counter);
        loop = std::make_unique<eng::FrameLoop>(*window);
    }
    void TearDown() override {
        loop.reset();
        world.reset();
        window.reset();
    }
    static int QueuedEvents() {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    std::unique_ptr<eng::Window> window;  // outlives the world
    std::unique_ptr<eng::World> world;
    std::unique_ptr<eng::FrameLoop> loop;
    RenderCounter counter;
};

TEST_F(FramePacing, NothingIsSteppedOrDrawnWhileTheWindowIsHidden) {
    EXPECT_TRUE(loop->Turn(*world));
    EXPECT_EQ(counter.frames, 1);
    const int64_t frameCount = eng::Time::frameCount;
    const double time = eng::Time::unscaledTime;

    testing_sdl::PushWindowEvent(*window, SDL_WINDOWEVENT_HIDDEN);
    for (int i = 0; i < 3; ++i) {
        // Input nobody reads while hidden must not keep the loop awake.
        testing_sdl::PushMouseButton(*window, SDL_MOUSEBUTTONDOWN, 10, 10);
        EXPECT_FALSE(loop->Turn(*world));
        EXPECT_EQ(QueuedEvents(), 0);
    }
    EXPECT_EQ(counter.frames, 1);
    EXPECT_EQ(loop->framesDrawn(), 1);
    EXPECT_EQ(loop->framesInFlight(), 0) << "nothing may stay queued while hidden";
    EXPECT_EQ(eng::Time::frameCount, frameCount);
    EXPECT_EQ(eng::Time::unscaledTime, time);

    // Back on screen, the world goes on by one refresh, not by the time it was hidden.
    testing_sdl::PushWindowEvent(*window, SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(loop->Turn(*world));
    EXPECT_EQ(counter.frames, 2);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime, static_cast<float>(loop->refreshSeconds()));
}

TEST_F(FramePacing, MinimisedOrInTheBackgroundDrawsNothingEither) {
    struct Case {
        const char* what;
        Uint8 hide, show;  // window events; 0: the app's background events instead
    } cases[] = {
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
        {"in the background", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event app{};
        if (c.hide) {
            testing_sdl::PushWindowEvent(*window, c.hide);
        } else {
            app.type = SDL_APP_WILLENTERBACKGROUND;
            SDL_PushEvent(&app);
        }
        const int before = counter.frames;
        EXPECT_FALSE(loop->Turn(*world));
        EXPECT_EQ(counter.frames, before);
        if (c.show) {
            testing_sdl::PushWindowEvent(*window, c.show);
        } else {
            app.type = SDL_APP_DIDENTERFOREGROUND;
            SDL_PushEvent(&app);
        }
        EXPECT_TRUE(loop->Turn(*world));
        EXPECT_EQ(counter.frames, before + 1);
    }
}

// The browser's swap waits for the GPU, and its GL has no libepoxy entry points to watch.
#ifndef __EMSCRIPTEN__
using Calls = std::vector<std::string>;

// Records the world's draws and the GL fence calls in order (each fence named by the count of
// fences made before it, from 1), passing them on to the driver. One at a time.
class GpuCalls : public eng::System {
  public:
    GpuCalls() {
        // libepoxy finds each entry point on its first call, through the very pointer swapped
        // here: make the calls once first.
        GLsync first = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glClientWaitSync(first, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
        glDeleteSync(first);
        glFinish();
        current = this;
        fenceSync = epoxy_glFenceSync;
        clientWaitSync = epoxy_glClientWaitSync;
        deleteSync = epoxy_glDeleteSync;
        finish = epoxy_glFinish;
        epoxy_glFenceSync = [](GLenum condition, GLbitfield flags) {
            GLsync sync = current->fenceSync(condition, flags);
            current->names[sync] = std::to_string(++current->fences);
            current->calls.push_back("fence " + current->names[sync]);
            return sync;
        };
        epoxy_glClientWaitSync = [](GLsync sync, GLbitfield flags, GLuint64 timeout) {
            current->calls.push_back("wait " + current->names[sync]);
            return current->clientWaitSync(sync, flags, timeout);
        };
        epoxy_glDeleteSync = [](GLsync sync) {
            current->calls.push_back("delete " + current->names[sync]);
            current->deleteSync(sync);
        };
        epoxy_glFinish = [] {
            current->calls.push_back("finish");
            current->finish();
        };
    }
    ~GpuCalls() {
        epoxy_glFenceSync = fenceSync;
        epoxy_glClientWaitSync = clientWaitSync;
        epoxy_glDeleteSync = deleteSync;
        epoxy_glFinish = finish;
        current = nullptr;
    }
    GpuCalls(const GpuCalls&) = delete;
    GpuCalls& operator=(const GpuCalls&) = delete;
    void Render() override { calls.push_back("draw"); }

    static inline GpuCalls* current = nullptr;
    Calls calls;

  private:
    decltype(epoxy_glFenceSync) fenceSync;
    decltype(epoxy_glClientWaitSync) clientWaitSync;
    decltype(epoxy_glDeleteSync) deleteSync;
    decltype(epoxy_glFinish) finish;
    std::map<GLsync, std::string> names;
    int fences = 0;
};

// Each present fences its own frame and then waits only for the one before, so the next frame
// is made while the GPU draws this one; hiding the window and closing the loop wait for the
// last, and nothing ever waits with glFinish.
TEST_F(FramePacing, OneFrameInFlightWhereTheSwapDoesNotWait) {
    GpuCalls gpu;
    world->AddSystem(&gpu);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(loop->Turn(*world));
        EXPECT_EQ(loop->framesInFlight(), 1);
    }
    testing_sdl::PushWindowEvent(*window, SDL_WINDOWEVENT_HIDDEN);
    EXPECT_FALSE(loop->Turn(*world));
    EXPECT_EQ(loop->framesInFlight(), 0);
    EXPECT_FALSE(loop->Turn(*world));
    testing_sdl::PushWindowEvent(*window, SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(loop->Turn(*world));
    loop.reset();
    world->RemoveSystem(&gpu);
    const Calls expected = {
        "draw",   "fence 1",                         // the first frame waits for nothing
        "draw",   "fence 2",  "wait 1", "delete 1",  // the second for the first
        "draw",   "fence 3",  "wait 2", "delete 2",  //
        "wait 3", "delete 3",                        // hidden: the last one, once
        "draw",   "fence 4",  "wait 4", "delete 4",  // shown again; the loop closes
    };
    EXPECT_EQ(gpu.calls, expected);
}

TEST_F(FramePacing, AFenceOfAContextSinceGoneIsForgotten) {
    GpuCalls gpu;
    eng::GpuFence fence;
    EXPECT_TRUE(fence.Passed()) << "no mark set";
    fence.Set();
    fence.Wait();
    EXPECT_FALSE(fence.isSet());
    EXPECT_TRUE(fence.Passed());

    fence.Set();
    loop.reset();
    world.reset();
    window.reset();  // one window at a time
    window = eng::Window::Open();
    ASSERT_NE(window, nullptr);
    fence.Wait();
    EXPECT_FALSE(fence.isSet());
    const Calls expected = {"fence 1", "wait 1", "delete 1", "fence 2"};
    EXPECT_EQ(gpu.calls, expected);
}
#endif

}  // namespace
