/*
 * Settles a race that the normal finish no longer will. Update picks one of two watches from the
 * player's state: the on-course watch can call a loss, the finish-run watch hands the race to the
 * finish order. Both start their clocks on first use from a negative time stamp, and ended_ keeps
 * either decision from being made twice.
 */
#include "game/unfinishedRaceRule.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "ui/uiManager.h"

namespace kestrel {

bool unfinishedRaceRule::BotsFinished() {
    const levelManager* level = levelManager::Instance;
    const gameManager* game = gameManager::Instance;
    if (!level || !game) return false;
    int bots = 0;
    // Bots are told from the player only by comparison with game->_hero; empty places are skipped.
    for (const eng::Ref<hero>& placed : level->finishPlaces)
        if (placed && placed != game->_hero) ++bots;
    return bots >= 2;
}

void unfinishedRaceRule::Update() {
    const gameManager* game = gameManager::Instance;
    const levelManager* level = levelManager::Instance;
    if (ended_ || !game || !level || level->alreadyWin || !game->_hero) return;
    const bool onCourse = game->myState == gameManager::State::play;
    if (!onCourse && game->myState != gameManager::State::fin) return;
    const hero& player = *game->_hero;
    if (player.myState == hero::State::final || player.myState == hero::State::finalJump) {
        WatchFinishRun();
        return;
    }
    if (!onCourse || !BotsFinished()) return;
    const uiManager* ui = uiManager::Instance;
    WatchOnCourse(player, ui && ui->buttonsPanelObj && ui->buttonsPanelObj->activeSelf());
}

void unfinishedRaceRule::WatchOnCourse(const hero& player, bool buttonsShown) {
    const double now = eng::Time::time;
    // The first call stamps both clocks, so time spent stuck before the second bot finished does
    // not count.
    if (botsFinishedAt_ < 0.0) botsFinishedAt_ = headwayAt_ = now;
    const float at = player._movementContainer ? player._movementContainer->pathDistance : 0.f;
    // The best distance moves in steps of at least 1 m: from a best of 50, reaching 50.9 keeps the
    // blocked clock running and 51 restarts it. Regaining ground lost to a knock-back is therefore
    // no headway.
    if (at >= bestDistance_ + kHeadwayMetres) {
        bestDistance_ = at;
        headwayAt_ = now;
    }
    const bool blocked = !buttonsShown && now - headwayAt_ >= kBlockedSeconds;
    if (blocked || now - botsFinishedAt_ >= kLateFinishSeconds) {
        char metres[16];
        std::snprintf(metres, sizeof metres, "%d", static_cast<int>(at));
        eng::Log({"RACE CANNOT BE FINISHED: ", blocked ? "player blocked" : "player too late",
                  " at ", metres, " m"});
        Lose();
    }
}

void unfinishedRaceRule::WatchFinishRun() {
    const double now = eng::Time::time;
    if (lineReachedAt_ < 0.0) lineReachedAt_ = now;
    if (now - lineReachedAt_ < kFinishRunSeconds) return;
    eng::Log("RACE NOT DECIDED BY THE FINISH BLOCKS: decided by the finish order");
    ended_ = true;
    levelManager::Instance->SetWinWithDelay();
}

void unfinishedRaceRule::Lose() {
    ended_ = true;
    levelManager::Instance->FinishLooseLevelFunc();
}

}  // namespace kestrel
