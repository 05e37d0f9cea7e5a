#include "ui/quitQuestionUI.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "game/playerManager.h"

namespace kestrel {

quitQuestionUI* quitQuestionUI::Open() {
    if (Instance) return Instance;
    return eng::Templates::InstantiateWith<quitQuestionUI>(kTemplate);
}

void quitQuestionUI::Awake() { Instance = this; }

void quitQuestionUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void quitQuestionUI::PressQuitButton() {
    // The chosen character and everything else of the profile, as the start button saves it.
    if (playerManager::Instance) playerManager::Instance->SaveValues();
    // The app's loop ends at the close request and waits for the saves on its way out.
    if (eng::Window* window = eng::Window::Current()) window->RequestClose();
    eng::Destroy(&gameObject());
}

void quitQuestionUI::PressCancelButton() { eng::Destroy(&gameObject()); }

}  // namespace kestrel
