#pragma once
// A driver for the player's racer, for the headless race and for demos: it presses Start,
// picks the mode for the ground ahead (the glider over lava, holes and rocks, the surfboard
// on water, the bike on land), taps through the final run-up, and once the race is decided
// leaves the level the way the end pages do. The idle style presses Start and nothing else.
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/gameplayManager.h"

namespace kestrel {

class hero;

class autopilot : public eng::Behaviour {
  public:
    enum class Style { good, idle };
    struct stretch {
        float start = 0.f;
        gameplayManager::EnvLevelState kind = gameplayManager::EnvLevelState::road;
    };

    // Whether level scenes get an autopilot, and which; set by the app from its flags.
    static inline bool enabled = false;
    static inline Style style = Style::good;
    // "good" or "idle"; false for anything else.
    static bool ParseStyle(std::string_view name, Style& out);

    // Real seconds on the start page before Start, and of the start lights.
    static constexpr float kStartPageTime = 0.5f;
    static constexpr float kStartLightsTime = 1.5f;
    // Real seconds from the decision to leaving the level.
    static constexpr float kEndPageTime = 1.f;
    // Metres before an obstacle at which the glider is taken.
    static constexpr float kGlideLead = 5.f;
    // Metres ahead at which the ground decides the mode.
    static constexpr float kGroundLead = 0.5f;
    // Tapping progress gained per real second of the final run-up.
    static constexpr float kTapRate = 2.f;

    Style myStyle = Style::good;
    // The ground stretches along the player's course, in order.
    std::vector<stretch> grounds;
    // Distances (from, to) to be crossed in the glider.
    std::vector<glm::vec2> glideSpans;

    // The mode wanted at that distance along the player's course.
    gameplayManager::HeroLevelState ModeFor(float distance) const;

    void Update() override;

  private:
    void StartRace();
    void Drive(hero& player);
    void LeaveLevel();

    float clock_ = 0.f;
    bool startPressed_ = false;
    bool started_ = false;
    float decidedFor_ = -1.f;
};

}  // namespace kestrel
