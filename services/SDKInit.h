#pragma once
// Starts the social-network SDK and its ad-network companion with every load of the start-up
// scene, records an app activation, and pauses the game (time scale 0) while the SDK reports
// the game hidden. Showing it again restores the time scale in force before it was hidden, so
// a level's own time scale or the finish slow motion keeps its speed; a scale that the game
// itself set while hidden is kept instead.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace kestrel {

class SDKInit : public eng::Behaviour {
  public:
    // Completion of the SDK's initialisation: an activation, or a log line when it failed.
    static void InitCallback();
    // The SDK's hide callback. Static because the SDK keeps it after this scene is gone.
    static void OnHideUnity(bool isGameShown);
    // Raised by OnHideUnity once the time scale is held (false) or given back (true).
    static inline eng::Event<bool> OnGameShownChanged;
    // While hidden: takes the time scale to give back, so showing the game again leaves time
    // still (a pause that began while hidden resumes it itself). Nothing while shown.
    static std::optional<float> TakeTimeScaleBeforeHide();

    void Awake() override;
    void Start() override;

  private:
    // The time scale to give back when the game is shown again; empty while it is shown.
    static inline std::optional<float> timeScaleBeforeHide;
};

}  // namespace kestrel
