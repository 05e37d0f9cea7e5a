// The window tells its listeners when the game can no longer be seen and when it can again,
// and when it loses or gains the focus, from the SDL events a desktop or a phone delivers
// (through the offscreen driver).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/Window.h"
#include "tests/engine/sdlEvents.h"

namespace {

// Records each call in order, so comparing a whole list checks the values, their order and that no
// call came twice.
struct ShownListener {
    std::vector<bool> heard;
    std::vector<bool> focus;
    void Heard(bool shown) { heard.push_back(shown); }
    void Focus(bool focused) { focus.push_back(focused); }
};

class WindowShown : public ::testing::Test {
  protected:
    void SetUp() override {
        window = eng::Window::Open();
        // A fatal failure here keeps the test body from running with a null window.
        ASSERT_NE(window, nullptr);
        // Drops the events that opening the window left in the queue, so that the lists hold what
        // the test itself pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        eng::Window::OnShownChanged.Subscribe(&listener, &ShownListener::Heard);
        eng::Window::OnFocusChanged.Subscribe(&listener, &ShownListener::Focus);
    }
    void TearDown() override {
        // The two events are static and outlive the fixture, whereas the listener dies with it;
        // left subscribed, its address would dangle in the next test.
        eng::Window::OnShownChanged.Unsubscribe(&listener, &ShownListener::Heard);
        eng::Window::OnFocusChanged.Unsubscribe(&listener, &ShownListener::Focus);
        window.reset();
    }
    void PushApp(Uint32 type) {
        // The event is zeroed and given just a type, since SDL's app lifecycle events carry no
        // further data.
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<eng::Window> window;
    ShownListener listener;
};

TEST_F(WindowShown, MinimiseHideAndBackgroundEachChangeItOnce) {
    EXPECT_TRUE(window->shown());
    struct Step {
        const char* what;
        // Zero can serve as the marker because it is SDL_WINDOWEVENT_NONE, which no step needs to
        // send.
        Uint8 windowEvent;  // 0: an app event instead
        Uint32 appEvent;
        bool shownAfter;
        // The full history up to this step, not just its own calls. Hiding a minimised window
        // leaves it at {false}; restoring then makes it {false, true}.
        std::vector<bool> heardSoFar;
    };
    const std::vector<Step> steps = {
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, 0, false, {false}},
        {"hidden while minimised", SDL_WINDOWEVENT_HIDDEN, 0, false, {false}},
        {"exposed says nothing", SDL_WINDOWEVENT_EXPOSED, 0, false, {false}},
        {"restored", SDL_WINDOWEVENT_RESTORED, 0, true, {false, true}},
        {"shown while shown", SDL_WINDOWEVENT_SHOWN, 0, true, {false, true}},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, 0, false, {false, true, false}},
        {"shown", SDL_WINDOWEVENT_SHOWN, 0, true, {false, true, false, true}},
        {"to the background",
         0,
         SDL_APP_WILLENTERBACKGROUND,
         false,
         {false, true, false, true, false}},
        {"back in the foreground",
         0,
         SDL_APP_DIDENTERFOREGROUND,
         true,
         {false, true, false, true, false, true}},
    };
    // One window goes through all the steps, so each row depends on the state the row before left
    // and their order matters.
    for (const Step& step : steps) {
        if (step.windowEvent)
            testing_sdl::PushWindowEvent(*window, step.windowEvent);
        else
            PushApp(step.appEvent);
        EXPECT_EQ(window->shown(), step.shownAfter) << step.what;
        EXPECT_EQ(listener.heard, step.heardSoFar) << step.what;
    }
}

TEST_F(WindowShown, AnotherWindowsEventsAreIgnored) {
    // Any id that differs from the window's own will do. Both events would reach the listener if
    // the id were not compared.
    const Uint32 other = SDL_GetWindowID(window->sdlWindow()) + 1;
    testing_sdl::PushWindowEvent(*window, SDL_WINDOWEVENT_MINIMIZED, other);
    testing_sdl::PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST, other);
    EXPECT_TRUE(window->shown());
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(listener.focus.empty());
}

TEST_F(WindowShown, FocusLostAndGainedAreHeardAndLeaveShownAlone) {
    testing_sdl::PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
    // A move is a window event that concerns neither list; the exact comparison below shows that
    // it adds nothing between the loss and the gain.
    testing_sdl::PushWindowEvent(*window, SDL_WINDOWEVENT_MOVED);
    testing_sdl::PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(listener.focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window->shown()) << "a window behind another is still seen";
    EXPECT_TRUE(listener.heard.empty());
}

}  // namespace
