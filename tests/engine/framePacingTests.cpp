// The window's frame loop: frames while the window is shown, none while it is hidden, and the
// world's clocks standing still meanwhile (through the offscreen driver).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FrameLoop.h"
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

}  // namespace
