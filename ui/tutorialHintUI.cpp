/*
 * Walks through a list of lessons as the racer moves along the course and shows a pointing hand
 * while one is due. Update drops finished lessons, asks LessonAt for the due one and calls Show or
 * Hide each frame. Both pass through SlowDown, which changes the global time scale and later puts
 * it back.
 */
#include "ui/tutorialHintUI.h"

#include <cmath>

#include "engine/assets/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "ui/pausePageUI.h"

namespace kestrel {

// A lesson at 100 with lead 6 is due from 94 to 104. The search stops at the first lesson still
// ahead, so the list must be in course order.
int tutorialHintUI::LessonAt(float distance, Mode current, size_t from) const {
    for (size_t i = from; i < lessons.size(); ++i) {
        const lesson& l = lessons[i];
        if (distance > l.at + kPast) continue;
        if (distance < l.at - l.lead) return -1;
        return l.mode == current ? -1 : static_cast<int>(i);
    }
    return -1;
}

bool tutorialHintUI::FirstRace() {
    const playerManager* profile = playerManager::Instance;
    return profile && profile->mainLevel == 0 && profile->allMoney == 0;
}

void tutorialHintUI::Update() {
    const gameManager* game = gameManager::Instance;
    const hero* player = game ? game->_hero.get() : nullptr;
    if (!game || game->myState != gameManager::State::play || !player ||
        !player->_movementContainer || player->myState != hero::State::move) {
        Hide();
        return;
    }
    if (!raceStarted_) {
        // Decided once, in the first frame of play, so later profile changes do not alter it.
        raceStarted_ = true;
        firstRace_ = FirstRace();
    }
    const float distance = player->_movementContainer->pathDistance;
    const Mode mode = player->myHeroState.myState;
    // Lessons passed, or taken in time, are done for good.
    while (next_ < lessons.size() &&
           (distance > lessons[next_].at + kPast ||
            (distance >= lessons[next_].at - lessons[next_].lead && lessons[next_].mode == mode)))
        ++next_;
    const int due = LessonAt(distance, mode, next_);
    if (due < 0) {
        Hide();
        return;
    }
    Show(lessons[static_cast<size_t>(due)]);
}

void tutorialHintUI::Show(const lesson& l) {
    // Lessons are told apart by address, so the list must not be changed while one is shown.
    if (&l != shownLesson_) {
        shownLesson_ = &l;
        eng::Log({"TUTORIAL HINT ", eng::EnumName(l.mode), " ", l.label});
    }
    if (hintObj && !hintObj->activeSelf()) hintObj->SetActive(true);
    if (labelText) labelText->SetText(l.label);
    if (hand) {
        const glm::vec2 button = buttonPositions[static_cast<size_t>(l.mode) % 3];
        // The absolute sine lifts the hand from 0 to 24 units twice a second; unscaled time keeps
        // that pace during the slowdown.
        const float bob = kBob * std::abs(std::sin(static_cast<float>(eng::Time::unscaledTime) *
                                                   kBobRate * 3.14159265f));
        hand->SetLocalPosition({button.x, button.y + kHandLift + bob, 0.f});
    }
    SlowDown(firstRace_);
}

void tutorialHintUI::Hide() {
    shownLesson_ = nullptr;
    if (hintObj && hintObj->activeSelf()) hintObj->SetActive(false);
    SlowDown(false);
}

void tutorialHintUI::SlowDown(bool on) {
    if (on == slowing_) return;
    // The pause holds the time and gives back its own scale; the hint waits for it to end.
    if (pausePageUI::Instance && pausePageUI::Instance->paused()) return;
    // Set only after the pause check, so a call refused during a pause is tried again by a later
    // frame.
    slowing_ = on;
    if (on) {
        scaleBefore_ = eng::Time::timeScale;
        eng::Time::timeScale = kSlowScale;
    } else {
        eng::Time::timeScale = scaleBefore_;
    }
}

// Without this, switching the object off mid-hint could leave the game slowed.
void tutorialHintUI::OnDisable() { Hide(); }

}  // namespace kestrel
