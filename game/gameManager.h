#pragma once
// The race of one level scene: its state, the player's racer, the race events, the win and
// loss sequences, and the ways out of the level.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/analyticsSdk.h"

namespace kestrel {

class camParent;
class hero;

class gameManager : public eng::Behaviour {
  public:
    enum class State : int32_t { wait = 0, play = 1, win = 2, loose = 3, pause = 4, fin = 5 };

    static inline gameManager* Instance = nullptr;

    // The player's racer.
    eng::Ref<hero> _hero;
    // The follow camera.
    eng::Ref<camParent> _camParent;
    // Global time scale set when the race holder is created.
    float myTimeScale = 1.f;
    State myState = State::wait;
    eng::Event<> OnStartPlayGame;
    // Nothing in the game listens to it; kept for designer-bound actions.
    eng::Event<> OnStopPlayGame;
    // Scratch map of the analytics events: each report fills it, reports and empties it.
    analyticsParameters eventParameters;

    // Start-up action of the level scene: the start, continue and restart taps of the pages
    // start and leave the race.
    void SetStartValues();
    // Begins the race: racers are told while the state still reads wait, then it is play.
    void StartPlay();
    // Ends the race; only the win and loss sequences call it.
    void StopPlay();
    // Stores the state; win and loose also run their sequences (each time they are entered).
    void SetState(State s);
    // Leaves the level through the start-up scene, which picks the level to play next.
    void RestartScene();
    void LoadMap();

    // Analytics of the race: "level_start" and "level_finish" (sent at once), skipped without
    // the level record of the start-up scene. The race flow leaves them out inside the editor.
    void OnLevelStart();
    void OnLevelFinish(bool win);
    // Analytics of the video ads ("video_ads_available", "video_ads_started",
    // "video_ads_watch"), each with a log line; the ad manager calls them.
    void OnAdsVideoReady(bool ready, const std::string& adType, const std::string& placement);
    void OnAdsVideoStarted(const std::string& adType, const std::string& placement);
    void OnAdsVideoFinished(const std::string& result, const std::string& adType,
                            const std::string& placement);

    void Awake() override;
    void OnDestroy() override;

  private:
    // "level_number", "level_count", "level_random"; false when there is no level record.
    bool AddLevelParameters();
    void AddAdParameters(const std::string& adType, const std::string& placement,
                         const std::string& result);
    // Reports the map under that name, sends the buffer when asked, and empties the map.
    void Report(std::string_view name, bool sendNow);
};

}  // namespace kestrel
