#pragma once
// Ends a race the player's racer can no longer finish, as a loss (the lose page offers
// RESTART). Without it a runner knocked back by a rock wall again and again, its mode buttons
// gone since a bot passed the pre-finish line, would never reach the finish line, and no page
// would ever come.
//
// Once both bots have crossed the finish line and while no decision is scheduled:
// - the player's racer on the course (not yet at the finish line) loses when it has made no
//   headway for kBlockedSeconds with its mode buttons gone, or when kLateFinishSeconds have
//   passed since the second bot finished;
// - a player's racer in its final run or jump gets kFinishRunSeconds from reaching the line;
//   if no multiplier block has decided the race by then, the finish order decides it as a
//   block contact would have (also when the player finished first and missed every block).
// All times are game seconds (the level's time scale slows them too), taken from Update.
#include "engine/core/Behaviour.h"

namespace kestrel {

class hero;

class unfinishedRaceRule : public eng::Behaviour {
  public:
    static constexpr float kBlockedSeconds = 4.f;
    // Headway that counts as getting on; a rock's knock-back sends the racer back 4 m.
    static constexpr float kHeadwayMetres = 1.f;
    static constexpr float kLateFinishSeconds = 30.f;
    static constexpr float kFinishRunSeconds = 15.f;

    void Update() override;

  private:
    // Both bots hold a finish place.
    static bool BotsFinished();
    void WatchOnCourse(const hero& player, bool buttonsShown);
    void WatchFinishRun();
    void Lose();

    double botsFinishedAt_ = -1.0;
    double lineReachedAt_ = -1.0;
    float bestDistance_ = -1.f;
    double headwayAt_ = 0.0;
    bool ended_ = false;
};

}  // namespace kestrel
