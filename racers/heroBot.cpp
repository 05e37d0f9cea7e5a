/*
 * Switches a racer's modes on its own: Update compares the racer's mode with the ground it is on
 * and schedules a step, which fires after a random delay. The flag alreadyStartTransformation
 * joins the two halves: After sets it, the step clears it, and Update schedules nothing while it
 * is set. The first switch comes from the game manager's start event.
 */
#include "racers/heroBot.h"

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/gameManager.h"
#include "racers/hero.h"

namespace kestrel {

using Env = gameplayManager::EnvLevelState;

void heroBot::Awake() { _hero = Require<hero>(); }

void heroBot::Start() {
    if (gameManager::Instance)
        gameManager::Instance->OnStartPlayGame.Subscribe(this, &heroBot::StartGame);
}

template <void (heroBot::*Step)()>
void heroBot::After(float minDelay, float maxDelay) {
    const float delay = eng::Random::Range(minDelay, maxDelay);
    // Real time: the finish slow motion does not slow the bots' reactions.
    eng::Tween::DelayedCall(
        delay, [this] { (this->*Step)(); }, eng::Clock::Unscaled, this);
    alreadyStartTransformation = true;
}

void heroBot::StartGame() { After<&heroBot::BikeTransformation>(startMinDel, startMaxDel); }

void heroBot::BikeWithDelay() { After<&heroBot::BikeTransformation>(reactMinDel, reactMaxDel); }

void heroBot::SurfWithDelay() { After<&heroBot::SurfTransformation>(reactMinDel, reactMaxDel); }

// Both waits count from this request: with the defaults the glider opens after 0.2 to 0.6 s and
// the bike returns after 2.2 to 2.6 s.
void heroBot::GliderWithDelay() {
    After<&heroBot::GliderTransformation>(reactMinDel, reactMaxDel);
    inFly = true;
    eng::Tween::DelayedCall(
        flyTime, [this] { BikeWithDelay(); }, eng::Clock::Unscaled, this);
}

void heroBot::BikeTransformation() {
    if (gameManager::Instance)
        gameManager::Instance->OnStartPlayGame.Unsubscribe(this, &heroBot::StartGame);
    // No test of the current mode: a bot on the bike gets a new one.
    SwitchTo(Mode::bike);
    alreadyStartTransformation = false;
    inFly = false;
}

void heroBot::SurfTransformation() {
    if (_hero && _hero->myHeroState.myState != Mode::surf) SwitchTo(Mode::surf);
    alreadyStartTransformation = false;
    inFly = false;
}

// inFly stays set here; the flight ends with the next bike or surf step.
void heroBot::GliderTransformation() {
    if (_hero && _hero->myHeroState.myState != Mode::plane) SwitchTo(Mode::plane);
    alreadyStartTransformation = false;
}

void heroBot::SwitchTo(Mode mode) {
    if (_hero) _hero->SwitchMode(mode);
}

void heroBot::Update() {
    if (!_hero || alreadyStartTransformation) return;
    const Mode mode = _hero->myHeroState.myState;
    const Env ground = _hero->myLevelState.myState;
    // A racer in plane mode matches neither case, so its return is left to the call planned in
    // GliderWithDelay.
    if (mode == Mode::surf && ground == Env::road)
        BikeWithDelay();
    else if (mode == Mode::bike && ground == Env::water)
        SurfWithDelay();
}

}  // namespace kestrel
