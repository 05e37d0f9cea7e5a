#include "ui/pausePageUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "game/gameManager.h"
#include "services/SDKInit.h"
#include "ui/uiManager.h"

namespace kestrel {

void pausePageUI::Awake() {
    Instance = this;
    eng::Window::OnFocusChanged.Subscribe(this, &pausePageUI::FocusChanged);
    SDKInit::OnGameShownChanged.Subscribe(this, &pausePageUI::GameShownChanged);
}

void pausePageUI::OnDestroy() {
    // A scene left while paused (a tester's level jump) must not leave the next one frozen.
    Resume();
    eng::Window::OnFocusChanged.Unsubscribe(this, &pausePageUI::FocusChanged);
    SDKInit::OnGameShownChanged.Unsubscribe(this, &pausePageUI::GameShownChanged);
    if (Instance == this) Instance = nullptr;
}

bool pausePageUI::CanPause() {
    return gameManager::Instance && gameManager::Instance->myState == gameManager::State::play;
}

void pausePageUI::Update() {
    const bool offered = CanPause() && !paused_;
    if (pauseButtonObj && pauseButtonObj->activeSelf() != offered)
        pauseButtonObj->SetActive(offered);
}

void pausePageUI::Pause() {
    if (paused_ || !CanPause()) return;
    paused_ = true;
    eng::Log("GAME PAUSED");
    // Hidden now: the scale SDKInit saved is the one the race ran at, and it stays held
    // when the game is shown again.
    scaleBefore_ = SDKInit::TakeTimeScaleBeforeHide().value_or(eng::Time::timeScale);
    eng::Time::timeScale = 0.f;
    if (pausePageObj) pausePageObj->SetActive(true);
    if (pauseButtonObj) pauseButtonObj->SetActive(false);
}

void pausePageUI::Resume() {
    if (!paused_) return;
    paused_ = false;
    eng::Time::timeScale = scaleBefore_;
    if (pausePageObj) pausePageObj->SetActive(false);
}

void pausePageUI::PressRestartButton() {
    // The start-up scene waits on game time.
    Resume();
    if (uiManager::Instance) uiManager::Instance->PressRestartButton();
}

void pausePageUI::FocusChanged(bool focused) {
    if (!focused) Pause();
}

void pausePageUI::GameShownChanged(bool shown) {
    if (!shown) Pause();
}

}  // namespace kestrel
