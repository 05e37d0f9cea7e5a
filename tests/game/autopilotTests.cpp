// The autopilot's route: which mode the ground ahead asks for.
#include <gtest/gtest.h>

#include <optional>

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

namespace {

using Style = kestrel::autopilot::Style;

// What each style presses on water (where the good driver surfs); the idle driver presses
// nothing, and the late driver wants what the good one wants (it only presses later).
TEST(autopilotStyles, EachStyleWantsItsOwnModeAndNamesRoundTrip) {
    eng::World world;
    auto* pilot = eng::GameObject::Create("Autopilot")->AddComponent<kestrel::autopilot>();
    pilot->grounds = {{0.f, Env::road}, {50.f, Env::water}};
    const struct {
        Style style;
        const char* name;
        std::optional<Mode> onWater;
    } cases[] = {{Style::good, "good", Mode::surf},      {Style::idle, "idle", std::nullopt},
                 {Style::bike, "bike", Mode::bike},      {Style::surf, "surf", Mode::surf},
                 {Style::glider, "glider", Mode::plane}, {Style::late, "late", Mode::surf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pilot->myStyle = c.style;
        EXPECT_EQ(pilot->Wanted(60.f), c.onWater);
        Style parsed = Style::good;
        EXPECT_TRUE(kestrel::autopilot::ParseStyle(c.name, parsed));
        EXPECT_EQ(parsed, c.style);
        EXPECT_EQ(kestrel::autopilot::StyleName(c.style), c.name);
    }
    Style untouched = Style::bike;
    EXPECT_FALSE(kestrel::autopilot::ParseStyle("fast", untouched));
    EXPECT_EQ(untouched, Style::bike);
}

}  // namespace
