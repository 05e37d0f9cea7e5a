#pragma once
// The pause of a race: the HUD's pause button, the pause page (RESUME, RESTART) and the pause
// that comes by itself when the window loses the focus or the game is hidden (minimised, sent
// to the background: heard from SDKInit once it has held the time). A pause holds time still
// (time scale 0) and keeps the scale the race ran at, which RESUME gives back, so a level's
// own scale or the first race's slow motion goes on as it was. Only a running race pauses:
// from the green lamp until the finish line is crossed or the race is lost; the countdown,
// the finish run-up and the end pages run on. One per level scene.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace kestrel {

class pausePageUI : public eng::Behaviour {
  public:
    static inline pausePageUI* Instance = nullptr;
    // Shown while the race may pause and is not paused.
    eng::Ref<eng::GameObject> pauseButtonObj;
    eng::Ref<eng::GameObject> pausePageObj;
    eng::Ref<eng::GameObject> resumeButtonObj;

    // Whether the race is running, so that a pause may begin now.
    static bool CanPause();
    bool paused() const { return paused_; }

    // Pauses a running race (the pause button); nothing otherwise.
    void Pause();
    // Time goes on at the scale it had when paused (RESUME).
    void Resume();
    // Time goes on, and the level starts again as after a loss.
    void PressRestartButton();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void FocusChanged(bool focused);
    void GameShownChanged(bool shown);

    bool paused_ = false;
    float scaleBefore_ = 1.f;
};

}  // namespace kestrel
