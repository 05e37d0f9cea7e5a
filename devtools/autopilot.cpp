#include "devtools/autopilot.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "vehicles/camParent.h"

namespace kestrel {

using Mode = gameplayManager::HeroLevelState;
using Env = gameplayManager::EnvLevelState;
using GameState = gameManager::State;

bool autopilot::ParseStyle(std::string_view name, Style& out) {
    if (name == "good") {
        out = Style::good;
        return true;
    }
    if (name == "idle") {
        out = Style::idle;
        return true;
    }
    return false;
}

void autopilot::Update() {
    gameManager* game = gameManager::Instance;
    if (!game || !game->_hero) return;
    const float dt = eng::Time::unscaledDeltaTime;
    clock_ += dt;
    switch (game->myState) {
        case GameState::wait:
            StartRace();
            break;
        case GameState::play:
        case GameState::fin:
            if (myStyle == Style::good) Drive(*game->_hero);
            break;
        case GameState::win:
        case GameState::loose:
            if (decidedFor_ < 0.f) decidedFor_ = 0.f;
            decidedFor_ += dt;
            if (decidedFor_ >= kEndPageTime) LeaveLevel();
            break;
        case GameState::pause:
            break;
    }
}

void autopilot::StartRace() {
    if (!startPressed_ && clock_ >= kStartPageTime) {
        // The start button: the camera swings behind the racer while the lights run.
        startPressed_ = true;
        clock_ = 0.f;
        if (gameManager::Instance->_camParent) gameManager::Instance->_camParent->SetMoveCam();
    }
    if (startPressed_ && !started_ && clock_ >= kStartLightsTime) {
        started_ = true;
        gameManager::Instance->StartPlay();
    }
}

Mode autopilot::ModeFor(float distance) const {
    for (const glm::vec2& span : glideSpans)
        if (distance >= span.x - kGlideLead && distance <= span.y) return Mode::plane;
    Env ground = Env::road;
    for (const stretch& s : grounds)
        if (s.start <= distance + kGroundLead) ground = s.kind;
    return ground == Env::water ? Mode::surf : Mode::bike;
}

void autopilot::Drive(hero& player) {
    if (player.myState == hero::State::final) {
        // Taps as fast as a thumb can through the run-up.
        if (levelManager* level = levelManager::Instance)
            level->finalJumpProg =
                std::min(1.f, level->finalJumpProg + kTapRate * eng::Time::unscaledDeltaTime);
        return;
    }
    if (player.myState != hero::State::move || !player._movementContainer) return;
    const Mode wanted = ModeFor(player._movementContainer->pathDistance);
    if (player.myHeroState.myState != wanted) player.SwitchMode(player.StateRecord(wanted));
}

void autopilot::LeaveLevel() {
    decidedFor_ = -1e9f;
    gameManager* game = gameManager::Instance;
    // A win counts the level as passed, as the win page does when it is left.
    if (game->myState == GameState::win && playerManager::Instance) {
        playerManager::Instance->mainLevel += 1;
        playerManager::Instance->SaveValues();
    }
    game->RestartScene();
}

}  // namespace kestrel
