#include "game/gameManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "racers/hero.h"
#include "ui/uiManager.h"

namespace kestrel {

void gameManager::Awake() {
    Instance = this;
    eng::Time::timeScale = myTimeScale;
}

void gameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void gameManager::SetStartValues() {
    if (!uiManager::Instance) return;
    uiManager::Instance->OnPressStart.Subscribe(this, &gameManager::StartPlay);
    uiManager::Instance->OnPressContinue.Subscribe(this, &gameManager::RestartScene);
    uiManager::Instance->OnPressRestart.Subscribe(this, &gameManager::RestartScene);
}

void gameManager::StartPlay() {
    OnStartPlayGame.Raise();
    myState = State::play;
}

void gameManager::StopPlay() {
    OnStopPlayGame.Raise();
    // No further start request reaches this race.
    if (uiManager::Instance)
        uiManager::Instance->OnPressStart.Unsubscribe(this, &gameManager::StartPlay);
}

void gameManager::SetState(State s) {
    myState = s;
    if (s == State::win) {
        StopPlay();
        if (uiManager::Instance) uiManager::Instance->ActivateWinPage();
        if (_hero) _hero->SetState(hero::State::win);
    } else if (s == State::loose) {
        StopPlay();
        if (uiManager::Instance) uiManager::Instance->ActivateLoosePage();
        // A racer lying dead stays dead; the others play the lose animation.
        if (_hero && _hero->myState != hero::State::die) _hero->SetState(hero::State::loose);
    }
}

void gameManager::RestartScene() {
    if (uiManager::Instance) {
        uiManager::Instance->OnPressContinue.Unsubscribe(this, &gameManager::RestartScene);
        uiManager::Instance->OnPressRestart.Unsubscribe(this, &gameManager::RestartScene);
    }
    eng::Assets::UnloadUnused();
    eng::Scenes::Load("Loading");
}

void gameManager::LoadMap() { eng::Scenes::Load("Map Lobby"); }

}  // namespace kestrel
