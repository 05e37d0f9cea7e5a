// The autopilot's route: which mode the ground ahead asks for.
#include <gtest/gtest.h>

#include "devtools/autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using Mode = kestrel::gameplayManager::HeroLevelState;
using Env = kestrel::gameplayManager::EnvLevelState;

struct RouteCase {
    float distance;
    Mode mode;
};

class autopilotRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(autopilotRoute, PicksTheModeForTheGroundAhead) {
    eng::World world;
    auto* pilot = eng::GameObject::Create("Autopilot")->AddComponent<kestrel::autopilot>();
    pilot->grounds = {{0.f, Env::road},
                      {50.f, Env::water},
                      {80.f, Env::road},
                      {100.f, Env::lava},
                      {112.f, Env::road}};
    pilot->glideSpans = {{100.f, 112.f}};
    EXPECT_EQ(pilot->ModeFor(GetParam().distance), GetParam().mode) << GetParam().distance;
}

INSTANTIATE_TEST_SUITE_P(
    Distances, autopilotRoute,
    ::testing::Values(RouteCase{10.f, Mode::bike}, RouteCase{49.f, Mode::bike},
                      // Half a metre before the water the board is taken.
                      RouteCase{49.6f, Mode::surf}, RouteCase{79.f, Mode::surf},
                      RouteCase{90.f, Mode::bike},
                      // The glider from five metres before the lava to its end.
                      RouteCase{95.5f, Mode::plane}, RouteCase{111.9f, Mode::plane},
                      RouteCase{112.5f, Mode::bike}));

}  // namespace
