#include "engine/platform/FrameLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"

namespace eng {

namespace {
constexpr double kFallbackRefreshHz = 60.0;
constexpr float kMinFrameSeconds = 1e-4f;
constexpr float kMaxFrameSeconds = 0.1f;
#ifndef __EMSCRIPTEN__  // the browser does the waiting
constexpr int kHiddenWaitMs = 100;
// A swap that returns this much before the refresh interval is up did not wait for vsync.
constexpr double kEarlySwap = 0.9;
#endif

double RefreshSeconds(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / kFallbackRefreshHz;
}

// A vsynced swap waits for the frame to be shown, and so for the GPU. So does the browser, which
// shows the frame once the page's animation-frame callback returns.
bool SwapWaitsForGpu() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    return !offscreen && SDL_GL_GetSwapInterval() != 0;
#endif
}
}  // namespace

FrameLoop::FrameLoop(Window& window)
    : window_(window),
      refreshSeconds_(RefreshSeconds(window.sdlWindow())),
      swapWaitsForGpu_(SwapWaitsForGpu()),
      lastFrame_(Clock::now()) {}

FrameLoop::~FrameLoop() { WaitForGpu(); }

void FrameLoop::Present() {
    window_.Present();
    if (!swapWaitsForGpu_) {
        GpuFence presented;
        presented.Set();
        inFlight_.Wait();
        inFlight_ = std::move(presented);
    }
    // The sound device may have opened since the last frame.
    Audio::Get().Poll();
}

void FrameLoop::WaitForGpu() { inFlight_.Wait(); }

bool FrameLoop::Turn(World& world) {
    if (!window_.shown()) {
        // Nothing drawn is seen now: let the driver drop its last scene.
        WaitForGpu();
        // Nothing reads input while hidden; what comes in meanwhile is dropped (the window's
        // own watch still sees every event, the one that shows it again included).
        SDL_Event ignored;
#ifdef __EMSCRIPTEN__
        // The browser paces the turns (a hidden page gets none): a wait here would spin.
        while (SDL_PollEvent(&ignored)) {
        }
#else
        if (SDL_WaitEventTimeout(&ignored, kHiddenWaitMs))
            while (SDL_PollEvent(&ignored)) {
            }
#endif
        resumed_ = true;
        return false;
    }
    const Clock::time_point start = Clock::now();
    // After a wait the world goes on as if one refresh had passed, not the whole wait.
    const float elapsed = resumed_ ? static_cast<float>(refreshSeconds_)
                                   : std::chrono::duration<float>(start - lastFrame_).count();
    lastFrame_ = start;
    resumed_ = false;
    world.Step(std::clamp(elapsed, kMinFrameSeconds, kMaxFrameSeconds));
    Present();
    ++framesDrawn_;
#ifndef __EMSCRIPTEN__  // the browser calls once per display refresh
    const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(refreshSeconds_));
    const auto early = start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(refreshSeconds_ * kEarlySwap));
    if (Clock::now() < early) std::this_thread::sleep_until(due);
#endif
    return true;
}

}  // namespace eng
