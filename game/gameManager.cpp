/*
 * Runs one race from the start tap to the win or lose page and reports it to analytics.
 * SetStartValues binds the page events, StartPlay enters play, and SetState with win or loose
 * reports the finish, stops the race, then brings up the sound, the page and the racer's final
 * state. RestartScene drops the remaining bindings once the next scene is accepted. The analytics
 * methods share eventParameters, so whatever fills it must end in Report, which empties it.
 */
#include "game/gameManager.h"

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/platform/Network.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "services/analyticsManager.h"
#include "services/hapticManager.h"
#include "services/soundManager.h"
#include "ui/uiManager.h"

namespace kestrel {

void gameManager::Awake() {
    Instance = this;
    eng::Time::timeScale = myTimeScale;
}

void gameManager::OnDestroy() {
    // Clears the pointer only if it is still this object's; a newer manager may have taken it in
    // its own Awake.
    if (Instance == this) Instance = nullptr;
}

void gameManager::SetStartValues() {
    // Without the page manager nothing is bound, and the race can only be started by a direct
    // StartPlay call.
    if (!uiManager::Instance) return;
    uiManager::Instance->OnPressStart.Subscribe(this, &gameManager::StartPlay);
    uiManager::Instance->OnPressContinue.Subscribe(this, &gameManager::RestartScene);
    uiManager::Instance->OnPressRestart.Subscribe(this, &gameManager::RestartScene);
}

void gameManager::StartPlay() {
    OnStartPlayGame.Raise();
    myState = State::play;
    if (!eng::App::IsEditor()) OnLevelStart();
}

void gameManager::StopPlay() {
    OnStopPlayGame.Raise();
    // No further start request reaches this race.
    if (uiManager::Instance)
        uiManager::Instance->OnPressStart.Unsubscribe(this, &gameManager::StartPlay);
    if (hapticManager::Instance) hapticManager::Instance->DisactivateLongHaptic();
}

void gameManager::SetState(State s) {
    myState = s;
    // The other states are just stored; everything below belongs to the end of a race.
    if (s != State::win && s != State::loose) return;
    if (!eng::App::IsEditor()) OnLevelFinish(s == State::win);
    // The same pattern ends a win and a loss.
    if (hapticManager::Instance) hapticManager::Instance->FailHaptic();
    if (s == State::win) {
        StopPlay();
        soundManager::Play(soundManager::Cue::win);
        if (uiManager::Instance) uiManager::Instance->ActivateWinPage();
        if (_hero) _hero->SetState(hero::State::win);
    } else {
        StopPlay();
        soundManager::Play(soundManager::Cue::lose);
        if (uiManager::Instance) uiManager::Instance->ActivateLoosePage();
        // A racer lying dead stays dead; the others play the lose animation.
        if (_hero && _hero->myState != hero::State::die) _hero->SetState(hero::State::loose);
    }
}

void gameManager::RestartScene() {
    eng::Assets::UnloadUnused();
    // Without the scene the page keeps its buttons, so another press tries again.
    if (!eng::Scenes::Load("Loading")) return;
    if (uiManager::Instance) {
        // Unbound only after the load succeeded, so a further tap cannot ask for the scene again.
        uiManager::Instance->OnPressContinue.Unsubscribe(this, &gameManager::RestartScene);
        uiManager::Instance->OnPressRestart.Unsubscribe(this, &gameManager::RestartScene);
    }
}

// Without the map the page stays as it is, its buttons working.
void gameManager::LoadMap() { (void)eng::Scenes::Load("Map Lobby"); }

void gameManager::OnLevelStart() {
    // A false result has added nothing to the map, so returning without Report leaves no
    // leftovers.
    if (!AddLevelParameters()) return;
    Report("level_start", true);
}

void gameManager::OnLevelFinish(bool win) {
    if (!AddLevelParameters()) return;
    // The coins held now, before any reward of the win page.
    eventParameters.emplace_back("money",
                                 playerManager::Instance ? playerManager::Instance->money : 0);
    eventParameters.emplace_back("win", win);
    Report("level_finish", true);
}

void gameManager::OnAdsVideoReady(bool ready, const std::string& adType,
                                  const std::string& placement) {
    eng::Log("OnADSReady " + std::string(ready ? "True" : "False") + " type " + adType);
    // The outcome travels as text in "result", the same key that carries "start" and the final
    // result in the two events below.
    AddAdParameters(adType, placement, ready ? "success" : "not_available");
    Report("video_ads_available", false);
}

void gameManager::OnAdsVideoStarted(const std::string& adType, const std::string& placement) {
    eng::Log("OnADSStart type " + adType);
    AddAdParameters(adType, placement, "start");
    Report("video_ads_started", false);
}

void gameManager::OnAdsVideoFinished(const std::string& result, const std::string& adType,
                                     const std::string& placement) {
    eng::Log("OnADSFinish " + result + " type " + adType);
    AddAdParameters(adType, placement, result);
    Report("video_ads_watch", false);
}

bool gameManager::AddLevelParameters() {
    const analyticsManager* levels = analyticsManager::Instance;
    // Checked before the first entry is added; callers rely on this to return without clearing the
    // map.
    if (!levels) return false;
    eventParameters.emplace_back("level_number", levels->originalLevel);
    eventParameters.emplace_back("level_count", levels->levelCount);
    // Sent as the number 1 or 0, unlike "win", which goes out as a bool.
    eventParameters.emplace_back("level_random", int32_t{levels->inRandom ? 1 : 0});
    return true;
}

void gameManager::AddAdParameters(const std::string& adType, const std::string& placement,
                                  const std::string& result) {
    eventParameters.emplace_back("ad_type", adType);
    eventParameters.emplace_back("placement", placement);
    eventParameters.emplace_back("result", result);
    eventParameters.emplace_back("connection", eng::Network::Reachable());
}

void gameManager::Report(std::string_view name, bool sendNow) {
    analyticsSdk& sdk = analyticsSdk::Get();
    sdk.ReportEvent(name, eventParameters);
    // Level events ask for this; the ad events only report and leave the buffer alone.
    if (sendNow) sdk.SendBufferedEvents();
    // Entries are appended, so without this they would pile up: the five of "level_finish" would
    // go out again with the next ad event's four, nine in all.
    eventParameters.clear();
}

}  // namespace kestrel
