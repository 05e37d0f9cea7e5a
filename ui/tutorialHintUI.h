#pragma once
// The first minute's lessons. On the first levels, when a kind of ground (or a rock wall) the
// player has not met on an earlier level comes up, a hand points at the mode button it asks
// for, under a short label ("WATER AHEAD — SURF!"), until the player's racer is in that mode or
// past the place. On the player's very first race the game also slows down while a hint waits
// for its press. The hint is a child of the mode-button row, so it goes when the row goes.
#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/gameplayManager.h"

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng

namespace kestrel {

class tutorialHintUI : public eng::Behaviour {
  public:
    using Mode = gameplayManager::HeroLevelState;
    struct lesson {
        // Distance along the player's course where the ground asks for the mode.
        float at = 0.f;
        Mode mode = Mode::bike;
        std::string label;
        // Metres before `at` from which the hint shows.
        float lead = kLead;
    };
    // The first lesson shows from the start line up to here.
    static constexpr float kLead = 30.f;
    // A hint is a call to tap now, so it shows only where a tap at once is right: a board or a
    // bike on the wrong ground dies within a second, a glider launched early comes down before
    // the lava ends. The board and bike change at the edge of the water, the glider a little
    // before its ground. After kPast metres past its place a missed lesson is dropped.
    static constexpr float kSwitchLead = 6.f;
    static constexpr float kGlideLead = 10.f;
    static constexpr float kPast = 4.f;
    // The time scale while a hint waits for its press on the very first race: slow enough that
    // the few metres where a tap is right last a couple of seconds.
    static constexpr float kSlowScale = 0.25f;
    // The hand bobs this many units, this many times a second (real time).
    static constexpr float kBob = 24.f;
    static constexpr float kBobRate = 2.f;
    // Above the button it points at, in the row's units.
    static constexpr float kHandLift = 190.f;

    // In course order.
    std::vector<lesson> lessons;
    eng::Ref<eng::GameObject> hintObj;
    eng::Ref<eng::Text> labelText;
    eng::Ref<eng::Transform> hand;
    // Where the bike, surf and glider buttons sit in the row.
    std::array<glm::vec2, 3> buttonPositions{};

    // The lesson due at that distance for a racer in that mode, from lesson `from` on: its
    // index, or -1 when none is (the racer already in the mode, or no lesson near).
    int LessonAt(float distance, Mode current, size_t from = 0) const;
    // Whether the race just starting is the player's very first one.
    static bool FirstRace();

    void Update() override;
    void OnDisable() override;

  private:
    void Show(const lesson& l);
    void Hide();
    void SlowDown(bool on);

    size_t next_ = 0;
    // The lesson on screen, logged once when it shows.
    const lesson* shownLesson_ = nullptr;
    bool raceStarted_ = false;
    bool firstRace_ = false;
    bool slowing_ = false;
    float scaleBefore_ = 1.f;
};

}  // namespace kestrel
