#pragma once
// The window's frame loop, paced for a phone's battery. While the window is shown, one world
// frame per display refresh: the buffer swap waits for vsync, and where it does not (no vsync,
// the offscreen driver) the loop sleeps to the display's rate. Each frame is finished on the GPU
// when the swap does not wait for it, so frames never pile up in the driver (the software
// rasteriser keeps a whole scene per queued frame). While the window is hidden, minimised or in
// the background nothing is stepped or drawn: the loop sleeps until an event comes, and the
// world's clocks stand still.
#include <chrono>

namespace eng {

class Window;
class World;

class FrameLoop {
  public:
    explicit FrameLoop(Window& window);

    // One turn: a world frame of the real time since the last one (at most 0.1 s), presented
    // and paced, when the window is shown; else a wait of at most a tenth of a second for an
    // event. Returns whether a frame was drawn.
    bool Turn(World& world);
    // Shows the frame drawn and waits for the GPU when the swap does not (no pacing: for
    // fixed-step runs such as screenshots); then starts the sound device if it has opened.
    void Present();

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
};

}  // namespace eng
