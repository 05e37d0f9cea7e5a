// Pointer, keys and axis: what one frame reports, from injected events and from real SDL
// events (through the offscreen driver).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "tests/engine/sdlEvents.h"

namespace {

using eng::Input;
using eng::Key;
// Feeds the input with injected calls or pushed SDL events, steps the world by one frame and
// checks what that frame reports. Events wait until the step, which turns them into states that
// last, such as a held key, and edges that hold for a single frame, such as down and up. The SDL
// tests open a window first, because touch and mouse coordinates are converted to its size.
constexpr float kFrame = 1.f / 60.f;

TEST(Input, PointerReportsDownHeldAndUpFrames) {
    eng::World world;
    EXPECT_FALSE(Input::GetPointer());
    Input::InjectPointer({100, 200}, true);
    world.Step(kFrame);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 200));

    // The pointer is already down, so a second press only moves it: no new down edge and no
    // pointer event.
    Input::InjectPointer({120, 210}, true);  // drag
    world.Step(kFrame);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(120, 210));
    EXPECT_TRUE(Input::pointerEvents().empty());

    Input::InjectPointer({130, 220}, false);
    world.Step(kFrame);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::touchCount(), 0);
    // A step without events clears the up edge.
    world.Step(kFrame);
    EXPECT_FALSE(Input::GetPointerUp());
}

// A tap is a press and a release together. Both edges are reported for the frame, but GetPointer
// gives the state at its end, which is released. The count of touches begun starts again from 0
// with the next step.
TEST(Input, ATapWithinOneFrameKeepsBothEventsInOrder) {
    eng::World world;
    Input::InjectTap({5, 6});
    Input::InjectTap({5, 6});
    world.Step(kFrame);
    EXPECT_EQ(Input::touchesBegan(), 2) << "two quick taps in one frame";
    world.Step(kFrame);
    EXPECT_EQ(Input::touchesBegan(), 0);
    Input::InjectTap({5, 6});
    world.Step(kFrame);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_TRUE(Input::pointerEvents()[0].down);
    EXPECT_FALSE(Input::pointerEvents()[1].down);
}

TEST(Input, KeysAndTheVerticalAxis) {
    eng::World world;
    struct Case {
        Key press;
        float axis;
    };
    // A is the control: it registers as a key but must leave the vertical axis at 0.
    for (const Case c : {Case{Key::W, 1.f}, Case{Key::Up, 1.f}, Case{Key::S, -1.f},
                         Case{Key::Down, -1.f}, Case{Key::A, 0.f}}) {
        Input::InjectKey(c.press, true);
        world.Step(kFrame);
        EXPECT_TRUE(Input::GetKeyDown(c.press));
        EXPECT_TRUE(Input::GetKey(c.press));
        EXPECT_EQ(Input::verticalAxis(), c.axis);
        world.Step(kFrame);
        EXPECT_FALSE(Input::GetKeyDown(c.press)) << "down lasts one frame";
        EXPECT_TRUE(Input::GetKey(c.press));
        // Released before the next case, or the keys still held would add to its axis.
        Input::InjectKey(c.press, false);
        world.Step(kFrame);
        EXPECT_TRUE(Input::GetKeyUp(c.press));
        EXPECT_EQ(Input::verticalAxis(), 0.f);
    }
    // Taken from different pairs, a letter and an arrow, so the sum has to work across both: 1 - 1
    // = 0.
    Input::InjectKey(Key::W, true);
    Input::InjectKey(Key::Down, true);
    world.Step(kFrame);
    EXPECT_EQ(Input::verticalAxis(), 0.f) << "both directions cancel";
}

// SDL events as the window delivers them: touches in 0..1 from the top left, the mouse in
// window points from the top left, and the mouse events SDL mirrors from touches.
class SdlInput : public ::testing::Test {
  protected:
    void SetUp() override {
        window = eng::Window::Open();
        ASSERT_NE(window, nullptr);
        world = std::make_unique<eng::World>();
        Input::Get();
    }
    // The world goes before the window, the reverse of SetUp.
    void TearDown() override {
        world.reset();
        window.reset();
    }
    // The id tells fingers apart across events, so a release must carry the id of its press.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // A which of SDL_TOUCH_MOUSEID marks an event that SDL made from a touch. The default 0 stands
    // for a real mouse.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        testing_sdl::PushMouseButton(*window, type, x, y, which);
    }
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::World> world;
};

TEST_F(SdlInput, TouchesAndTheMouseDriveOnePointerWithYUp) {
    EXPECT_EQ(Input::screenSize(), glm::ivec2(540, 960)) << "the drawable, not the headless size";
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's mirror of the touch
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);                // a second finger
    world->Step(kFrame);
    EXPECT_TRUE(Input::GetPointerDown());
    // x = 0.25 * 540 = 135. SDL counts y from the top and the engine from the bottom, so y = (1 -
    // 0.25) * 960 = 720.
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(135, 720));
    EXPECT_EQ(Input::touchCount(), 2);
    // Only the first finger's press becomes a pointer event. The mirrored mouse press and the
    // second finger add none, though that finger does count as a touch.
    EXPECT_EQ(Input::pointerEvents().size(), 1u);

    EXPECT_EQ(Input::touchesBegan(), 2);

    // Thumbs in turn: the second finger's taps count though the first drives the pointer.
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    world->Step(kFrame);
    EXPECT_TRUE(Input::GetPointer());
    // Finger 7 is still down and keeps the pointer, so this new touch raises the count but gives
    // no down edge.
    Finger(SDL_FINGERDOWN, 9, 0.8f, 0.8f);
    world->Step(kFrame);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::touchesBegan(), 1);
    Finger(SDL_FINGERUP, 9, 0.8f, 0.8f);
    // The pointer goes up with the finger that drives it.
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    world->Step(kFrame);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::touchCount(), 0);

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    world->Step(kFrame);
    EXPECT_TRUE(Input::GetPointerDown());
    // The mouse is flipped in the same way: 960 - 60 = 900.
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 900));
    Mouse(SDL_MOUSEBUTTONUP, 100, 60);
    world->Step(kFrame);
    EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(SdlInput, KeysComeByPhysicalPosition) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Only the scancode is filled in and the key symbol stays 0, so the key can be found by its
    // position alone.
    e.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&e);
    world->Step(kFrame);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_EQ(Input::verticalAxis(), 1.f);
    // The event is reused, so the release carries the same scancode.
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    world->Step(kFrame);
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));
}

}  // namespace
