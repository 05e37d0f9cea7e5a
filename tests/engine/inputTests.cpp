// Pointer, keys and axis: what one frame reports, from injected events.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

using eng::Input;
using eng::Key;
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
    world.Step(kFrame);
    EXPECT_FALSE(Input::GetPointerUp());
}

TEST(Input, ATapWithinOneFrameKeepsBothEventsInOrder) {
    eng::World world;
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
        Input::InjectKey(c.press, false);
        world.Step(kFrame);
        EXPECT_TRUE(Input::GetKeyUp(c.press));
        EXPECT_EQ(Input::verticalAxis(), 0.f);
    }
    Input::InjectKey(Key::W, true);
    Input::InjectKey(Key::Down, true);
    world.Step(kFrame);
    EXPECT_EQ(Input::verticalAxis(), 0.f) << "both directions cancel";
}

}  // namespace
