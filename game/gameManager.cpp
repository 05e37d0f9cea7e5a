#include "game/gameManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "racers/hero.h"

namespace kestrel {

void gameManager::Awake() {
    Instance = this;
    eng::Time::timeScale = myTimeScale;
}

void gameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void gameManager::StartPlay() {
    OnStartPlayGame.Raise();
    myState = State::play;
}

void gameManager::StopPlay() { OnStopPlayGame.Raise(); }

void gameManager::SetState(State s) {
    myState = s;
    if (s == State::win) {
        StopPlay();
        if (_hero) _hero->SetState(hero::State::win);
    } else if (s == State::loose) {
        StopPlay();
        // A racer lying dead stays dead; the others play the lose animation.
        if (_hero && _hero->myState != hero::State::die) _hero->SetState(hero::State::loose);
    }
}

void gameManager::RestartScene() {
    eng::Assets::UnloadUnused();
    eng::Scenes::Load("Loading");
}

void gameManager::LoadMap() { eng::Scenes::Load("Map Lobby"); }

}  // namespace kestrel
