#pragma once
// The race's pause: a round pause button at the top left of the HUD (clear of the coins, the
// level strip, the mode buttons and the banner) and the pause page over everything of the
// race: a dimmed screen with a card, "PAUSED", RESUME and RESTART.
namespace eng {
class Transform;
}

namespace kestrel {

class pausePageUI;

class pausePageTemplate {
  public:
    static constexpr const char* kPauseButton = "Pause Button";
    static constexpr const char* kResumeButton = "Resume Button";
    static constexpr const char* kRestartButton = "Pause Restart Button";

    static pausePageUI* Build(eng::Transform& canvas);
};

}  // namespace kestrel
