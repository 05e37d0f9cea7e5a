#pragma once
// The sound of a level scene: the effects of the race's moments, a tap for every button or
// toggle that takes a click, a looping music track for the pages and one for the race, and
// the player's race loops: the bike's engine, whose pitch follows the speed, and one ambience
// by mode and ground (surf or swim in water, wind while gliding, a sizzle on lava). The race
// loops run only while the racer rides (not before the start, after the final jump, at a
// time scale of 0 or once the scene ends). The sounds are made once per app, in code, into
// eng::Audio. One per level scene.
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

namespace kestrel {

class soundManager : public eng::Behaviour {
  public:
    enum class Cue { light, go, mode, coin, jump, multiplier, win, lose, tap, rock, finishTap };
    static constexpr int kMusicChannel = eng::Audio::kMusicChannel;
    static constexpr int kEngineChannel = 1;
    static constexpr int kAmbienceChannel = 2;

    static inline soundManager* Instance = nullptr;

    // Starts making the sounds on another thread (a start is quicker when the window opens
    // meanwhile); the first level takes them from there instead of making them itself.
    static void PrepareInBackground();
    // Off for headless runs, where nobody hears them: the sounds are then never made, and
    // requests still reach the audio event log. On by default.
    static void SetHeard(bool heard);
    // Plays a cue; silent (but still logged) without a device. `pitch` raises repeated cues.
    static void Play(Cue cue, float pitch = 1.f, float volume = 1.f);
    // The bike engine's playback speed at a path speed in m/s.
    static float EnginePitch(float speed);
    static std::string_view Name(Cue cue);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void PlayGo();
    void PlayTap();
    void StartRace();
    void StopRace();
    // Starts, swaps or stops (empty name) the loop of a channel when it differs from `playing`.
    static void SetLoop(int channel, std::string_view& playing, std::string_view wanted,
                        float volume);

    bool racing_ = false;
    std::string_view engineLoop_;
    std::string_view ambienceLoop_;
};

}  // namespace kestrel
