/*
 * Turns a press of Escape or the back key into one action on whatever lies on top. Update polls
 * the keys and calls Press, which asks the overlays in turn and stops at the first one present;
 * LevelPages looks at the level's own pages only when none of them is up. The order of the checks
 * is thus the order of priority. No state is kept between presses: the singletons are read afresh
 * each time.
 */
#include "ui/backKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/loading.h"
#include "services/adsManager.h"
#include "services/localAdMediationSdk.h"
#include "services/localAdPage.h"
#include "ui/characterOpenUI.h"
#include "ui/chestOpenUI.h"
#include "ui/leaderboardUI.h"
#include "ui/pausePageUI.h"
#include "ui/quitQuestionUI.h"
#include "ui/settingsPageUI.h"
#include "ui/skinPanelUI.h"
#include "ui/uiManager.h"
#include "ui/winPageUI.h"

namespace kestrel {

namespace {
bool Shown(const eng::GameObject* object) { return object && object->activeInHierarchy(); }

// Clicks the button of a widget on screen, as a tap would.
void Click(eng::GameObject* widget) {
    // A hidden button is not clicked, so a page that offers no way on simply absorbs the press:
    // the unlocked character card hides its next button, and the back key does nothing there.
    if (!Shown(widget)) return;
    if (auto* button = widget->GetComponentInChildren<eng::Button>()) button->Click();
}

// Whether a full-screen ad is on screen; it is closed like its close button once that shows.
bool AdOnScreen() {
    auto* sdk = adsManager::Instance
                    ? dynamic_cast<localAdMediationSdk*>(adsManager::Instance->_sdk)
                    : nullptr;
    localAdPage* page = sdk ? sdk->page() : nullptr;
    if (!page) return false;
    if (Shown(page->closeButtonObj.get()) && page->closeButton) page->closeButton->Click();
    // True even while the close button is still hidden, so a press during an ad does not reach the
    // pages beneath it.
    return true;
}

// The win page and the pages it opens: the way on each offers, when it offers one.
void WinPage(winPageUI& page) {
    if (Shown(page.characterPageObj.get())) {
        if (auto* character = page.characterPageObj->GetComponent<characterOpenUI>())
            Click(character->nextButtonObj.get());
        // Returns even when nothing was clicked; otherwise the press would go on to the win page's
        // own button under the open card.
        return;
    }
    if (Shown(page.chestPageObj.get())) {
        auto* chests = page.chestPageObj->GetComponent<chestOpenUI>();
        if (chests && chests->showingReward) Click(chests->buttonObj.get());
        return;
    }
    if (page.noThanxButton) page.noThanxButton->Click();
}

void LevelPages(uiManager& ui) {
    if (pausePageUI* pause = pausePageUI::Instance; pause && pause->paused()) {
        pause->Resume();
    } else if (Shown(ui.winPageObj.get())) {
        if (ui._winPageUi) WinPage(*ui._winPageUi);
    } else if (Shown(ui.loosePageObj.get())) {
        // Found by the child's name, so renaming that object leaves the back key without effect on
        // the lose page.
        if (eng::Transform* restart = ui.loosePageObj->transform().Find("Restart Button"))
            Click(&restart->gameObject());
    } else if (ui._skinPanelUi && ui._skinPanelUi->panelIsActive) {
        ui._skinPanelUi->PressSkinButton();
    } else if (Shown(ui.startPageObj.get())) {
        quitQuestionUI::Open();
    } else if (pausePageUI::Instance && pausePageUI::CanPause()) {
        pausePageUI::Instance->Pause();
    }
}
}  // namespace

void backKey::Update() {
    if (eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetKeyDown(eng::Key::AcBack))
        Press();
}

void backKey::Press() {
    if (quitQuestionUI::Instance) return quitQuestionUI::Instance->PressCancelButton();
    if (AdOnScreen()) return;
    if (leaderboardUI::Instance) return leaderboardUI::Instance->PressCloseButton();
    if (settingsPageUI::Instance) return settingsPageUI::Instance->PressCloseButton();
    if (loading::Instance && Shown(loading::Instance->privacyObj.get())) {
        quitQuestionUI::Open();
        return;
    }
    if (uiManager::Instance) LevelPages(*uiManager::Instance);
}

}  // namespace kestrel
