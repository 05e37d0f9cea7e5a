#pragma once
// The sound of a level scene: the effects of the race's moments, a looping music track for the
// pages and one for the race, and the bike's engine, whose pitch follows the player's speed.
// The sounds are made once per app, in code, into eng::Audio. One per level scene.
#include <string_view>

#include "engine/core/Behaviour.h"

namespace kestrel {

class soundManager : public eng::Behaviour {
  public:
    enum class Cue { light, go, mode, coin, jump, multiplier, win, lose, tap };
    static constexpr int kMusicChannel = 0;
    static constexpr int kEngineChannel = 1;

    static inline soundManager* Instance = nullptr;

    // Plays a cue; silent (but still logged) without a device. `pitch` raises repeated cues.
    static void Play(Cue cue, float pitch = 1.f);
    static std::string_view Name(Cue cue);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void PlayGo();
    void StartRace();
    void StopRace();

    bool engineOn_ = false;
};

}  // namespace kestrel
