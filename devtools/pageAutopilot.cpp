#include "devtools/pageAutopilot.h"

#include "devtools/autopilot.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gameManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "ui/buttonsPanelUI.h"
#include "ui/characterOpenUI.h"
#include "ui/startPageUI.h"
#include "ui/uiManager.h"
#include "ui/winPageUI.h"

namespace kestrel {

void pageAutopilot::Tap(eng::GameObject& widget) {
    eng::Input::InjectTap(eng::RectTransform::Of(widget).screenCenter());
}

bool pageAutopilot::TapAfter(eng::GameObject& widget, float seconds) {
    if (shown_ != &widget) {
        shown_ = &widget;
        shownFor_ = 0.f;
    }
    shownFor_ += eng::Time::unscaledDeltaTime;
    if (shownFor_ < seconds) return false;
    Tap(widget);
    shownFor_ = -1e9f;  // once
    return true;
}

void pageAutopilot::Update() {
    uiManager* ui = uiManager::Instance;
    if (!ui || !route) return;
    if (ui->winPageObj && ui->winPageObj->activeSelf()) {
        winPageUI* page = ui->_winPageUi.get();
        if (page && page->characterPageObj && page->characterPageObj->activeSelf()) {
            TakeCharacter(*page->characterPageObj);
            return;
        }
        // After the grow-in, the way a player who wants no ad leaves.
        if (page && page->noThanxButton && page->noThanxButton->interactable())
            TapAfter(page->noThanxButton->gameObject(), autopilot::kEndPageTime);
        return;
    }
    if (ui->loosePageObj && ui->loosePageObj->activeSelf()) {
        if (eng::Transform* restart = ui->loosePageObj->transform().Find("Restart Button"))
            TapAfter(restart->gameObject(), autopilot::kEndPageTime);
        return;
    }
    if (ui->startPageObj && ui->startPageObj->activeSelf()) {
        startPageUI* page = ui->_startPageUi.get();
        if (page && page->startButtonObj && page->startButtonObj->activeSelf())
            TapAfter(*page->startButtonObj, autopilot::kStartPageTime);
        return;
    }
    // The idle style never taps the gauge.
    if (ui->finalObj && ui->finalObj->activeSelf() && route->myStyle != autopilot::Style::idle) {
        gaugeClock_ += eng::Time::unscaledDeltaTime;
        if (gaugeClock_ >= kGaugeTapInterval) {
            gaugeClock_ = 0.f;
            Tap(*ui->finalObj);
        }
        return;
    }
    if (ui->buttonsPanelObj && ui->buttonsPanelObj->activeSelf()) Drive();
}

void pageAutopilot::TakeCharacter(eng::GameObject& characterPage) {
    auto* page = characterPage.GetComponent<characterOpenUI>();
    if (!page) return;
    // A character that has just unlocked is taken; otherwise the fill is watched to its end.
    if (page->goButtonObj && page->goButtonObj->activeSelf())
        TapAfter(*page->goButtonObj, autopilot::kEndPageTime);
    else if (page->nextButtonObj && page->nextButtonObj->activeSelf())
        TapAfter(*page->nextButtonObj, autopilot::kEndPageTime + characterOpenUI::kFillTime);
}

void pageAutopilot::Drive() {
    gameManager* game = gameManager::Instance;
    hero* player = game ? game->_hero.get() : nullptr;
    auto* panel = uiManager::Instance->buttonsPanelObj->GetComponent<buttonsPanelUI>();
    if (!player || !panel || player->myState != hero::State::move || !player->_movementContainer)
        return;
    const std::optional<Mode> wish = route->Wanted(player->_movementContainer->pathDistance);
    if (!wish) return;
    const Mode wanted = *wish;
    const int row = static_cast<int>(wanted);
    if (wanted != wantedBefore_) {
        wantedBefore_ = wanted;
        wantedFor_ = 0.f;
    }
    wantedFor_ += eng::Time::deltaTime;
    if (player->myHeroState.myState == wanted) {
        asked_ = -1;
        return;
    }
    if (route->myStyle == autopilot::Style::late && wantedFor_ < autopilot::kLateSeconds) return;
    // The mode buttons are bike, surf, glider; running and swimming have none.
    if (row == asked_ || row >= static_cast<int>(panel->allHeroStates.size())) return;
    if (eng::GameObject* button =
            panel->allHeroStates[static_cast<size_t>(row)].buttonObject.get()) {
        Tap(*button);
        asked_ = row;
    }
}

}  // namespace kestrel
