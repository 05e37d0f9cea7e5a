#pragma once
// The window's frame loop, paced for a phone's battery. While the window is shown, one world
// frame per display refresh: the buffer swap waits for vsync, and where it does not (no vsync,
// the offscreen driver) the loop sleeps to the display's rate. Where the swap does not wait for
// the GPU, at most one frame is in flight: each present fences its frame and then waits for the
// previous frame's fence, so the world's next frame (logic and draw submission) runs while the
// GPU draws this one, and frames never pile up in the driver (the software rasteriser keeps a
// whole scene per queued frame). Read-backs need no wait of their own: GL finishes what they
// read. While the window is hidden, minimised or in the background nothing is in flight and
// nothing is stepped or drawn: the loop waits for the GPU once, then sleeps until an event
// comes, and the world's clocks stand still. Vsynced windows and the browser wait in the swap.
#include <chrono>

#include "engine/platform/GpuFence.h"

namespace eng {

class Window;
class World;

class FrameLoop {
  public:
    explicit FrameLoop(Window& window);
    // Waits for the frame in flight, so nothing of it outlives the loop.
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // One turn: a world frame of the real time since the last one (at most 0.1 s), presented
    // and paced, when the window is shown; else a wait of at most a tenth of a second for an
    // event. Returns whether a frame was drawn.
    bool Turn(World& world);
    // Shows the frame drawn (no pacing: for fixed-step runs such as screenshots and benches);
    // where the swap does not wait for the GPU, fences this frame and waits until the GPU has
    // finished the one before. Then starts the sound device if it has opened.
    void Present();
    // Blocks until the GPU has finished every frame presented.
    void WaitForGpu();
    // Frames presented that the GPU may still be drawing: 0 or 1.
    int framesInFlight() const { return inFlight_.isSet() ? 1 : 0; }

    // The display's refresh interval the loop paces to.
    double refreshSeconds() const { return refreshSeconds_; }
    long framesDrawn() const { return framesDrawn_; }

  private:
    using Clock = std::chrono::steady_clock;

    Window& window_;
    double refreshSeconds_;
    bool swapWaitsForGpu_;
    Clock::time_point lastFrame_;
    bool resumed_ = true;  // the next frame follows a wait, not a frame
    long framesDrawn_ = 0;
    GpuFence inFlight_;  // the last frame presented, unless known finished
};

}  // namespace eng
