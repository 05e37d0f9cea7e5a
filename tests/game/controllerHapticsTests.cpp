// The local haptic plug-in on a real SDL path: a game controller that connects while the
// game runs in a window is opened and rumbles for every pattern, stronger for the end of a race
// than for a tap; without a window nothing is opened and every pattern is silently dropped.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/Window.h"
#include "services/controllerHaptics.h"

namespace {

// What the controller's motors were asked to do: (low, high) strengths.
std::vector<std::pair<Uint16, Uint16>> rumbles;

int Rumble(void* /*userdata*/, Uint16 low, Uint16 high) {
    rumbles.emplace_back(low, high);
    return 0;
}

// A virtual gamepad, as SDL would see a real one plugged in.
int AttachGamepad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Gamepad";
    desc.Rumble = &Rumble;
    return SDL_JoystickAttachVirtualEx(&desc);
}

TEST(controllerHaptics, AControllerConnectedInAWindowRumblesForEveryPattern) {
    rumbles.clear();
    auto window = eng::Window::Open();
    ASSERT_NE(window, nullptr);
    {
        kestrel::controllerHaptics haptics;
        haptics.LightImpact();  // off: nothing to feel yet
        haptics.SetHapticsActive(true);
        const int device = AttachGamepad();
        ASSERT_GE(device, 0) << SDL_GetError();
        SDL_PumpEvents();  // the connection is announced
        ASSERT_TRUE(SDL_IsGameController(device));

        haptics.LightImpact();
        haptics.Failure();
        ASSERT_EQ(rumbles.size(), 2u);
        EXPECT_GT(rumbles[1].first, rumbles[0].first) << "the end of a race is felt harder";

        haptics.SetHapticsActive(false);
        haptics.HeavyImpact();
        EXPECT_EQ(rumbles.size(), 2u) << "switched off";
        SDL_JoystickDetachVirtual(device);
        SDL_PumpEvents();
        haptics.SetHapticsActive(true);
        haptics.Success();  // the controller is gone: nothing fails
        EXPECT_EQ(rumbles.size(), 2u);
    }
    window.reset();
}

TEST(controllerHaptics, WithoutAWindowNothingIsOpenedAndNothingFails) {
    rumbles.clear();
    const Uint32 controllersBefore = SDL_WasInit(SDL_INIT_GAMECONTROLLER);
    kestrel::controllerHaptics haptics;
    haptics.SetHapticsActive(true);
    EXPECT_TRUE(haptics.hapticsActive());
    haptics.LightImpact();
    haptics.Failure();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), controllersBefore);
    EXPECT_TRUE(rumbles.empty());
}

}  // namespace
