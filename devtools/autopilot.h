#pragma once
// The autopilot's route for the player's racer, for the headless race, demos and the level
// check: which mode the ground ahead asks for (the glider over lava, holes and rocks, the
// surfboard on water, the bike on land). The pages are played by pageAutopilot, which follows
// it. Besides the good driver there are the wrong ones a level must beat: one who never
// switches (and never taps the gauge), three who keep to one mode, and one who always takes
// the right mode too late.
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/gameplayManager.h"

namespace eng {
class CoursePath;
}

namespace kestrel {

struct levelFile;

class autopilot : public eng::Behaviour {
  public:
    enum class Style { good, idle, bike, surf, glider, late };
    struct stretch {
        float start = 0.f;
        gameplayManager::EnvLevelState kind = gameplayManager::EnvLevelState::road;
    };
    static constexpr Style kStyles[] = {Style::good, Style::idle,   Style::bike,
                                        Style::surf, Style::glider, Style::late};

    // Which autopilot level scenes get while UseInLevels is on; set by the app from its flags.
    static inline Style style = Style::good;
    // Whether every level assembled from now on gets an autopilot, and every start-up scene
    // a page autopilot for its privacy window (off at start).
    static void UseInLevels(bool on);
    static bool InLevels();
    // One of the names StyleName gives; false for anything else.
    static bool ParseStyle(std::string_view name, Style& out);
    static std::string_view StyleName(Style s);

    // Real seconds on the start page before Start.
    static constexpr float kStartPageTime = 0.5f;
    // Real seconds an end page is up before its button is tapped.
    static constexpr float kEndPageTime = 1.f;
    // Metres before an obstacle at which the glider is taken.
    static constexpr float kGlideLead = 5.f;
    // Metres ahead at which the ground decides the mode.
    static constexpr float kGroundLead = 0.5f;
    // Metres either side of a rock that the glider should be up for.
    static constexpr float kRockClearance = 4.f;
    // Game seconds the late driver waits before taking the mode the ground asks for.
    static constexpr float kLateSeconds = 2.5f;

    Style myStyle = Style::good;
    // The ground stretches along the player's course, in order.
    std::vector<stretch> grounds;
    // Distances (from, to) to be crossed in the glider.
    std::vector<glm::vec2> glideSpans;

    // The mode the right driver wants at that distance along the player's course.
    gameplayManager::HeroLevelState ModeFor(float distance) const;
    // The mode this style wants there; none for the idle style, who never presses a button.
    std::optional<gameplayManager::HeroLevelState> Wanted(float distance) const;

  private:
    // The player's driver for the level just laid out, told where the course asks for what.
    static void JoinLevel(const levelFile& level, const eng::CoursePath& course);
};

}  // namespace kestrel
