/*
 * Switches the game's pages on and off and passes the player's main button presses on as events.
 * Awake finds the page components, and SetStartValues then lays out the start page. From there the
 * countdown leads to PressStartButton, which raises OnPressStart. After a race, the win page's
 * continue step pays the reward, may show an ad and raises OnPressContinue; a restart raises
 * OnPressRestart instead. Missing objects and managers are mostly skipped, so a scene may leave
 * parts out.
 */
#include "ui/uiManager.h"

#include <string>

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/playerManager.h"
#include "services/adsManager.h"
#include "services/hapticManager.h"
#include "services/socialManager.h"
#include "ui/finalProgressUI.h"
#include "ui/noMoneyUI.h"
#include "ui/skinPanelUI.h"
#include "ui/startPageUI.h"
#include "ui/startUpgradesUI.h"
#include "ui/upPanelUI.h"
#include "ui/winPageUI.h"
#include "vehicles/camParent.h"

namespace kestrel {

namespace {
void Show(const eng::Ref<eng::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void uiManager::Awake() {
    Instance = this;
    if (upPanelObj) _upPanelUi = upPanelObj->GetComponent<upPanelUI>();
    if (winPageObj) _winPageUi = winPageObj->GetComponent<winPageUI>();
    if (startPageObj) _startPageUi = startPageObj->GetComponent<startPageUI>();
    if (skinPanelobj) _skinPanelUi = skinPanelobj->GetComponent<skinPanelUI>();
    // The name is kept only for a registered template; ActivateNoMoney checks it before spawning.
    noMoneyPfb = eng::Templates::IsRegistered(kNoMoneyTemplate) ? kNoMoneyTemplate : "";
}

void uiManager::OnDestroy() {
    // A newer manager may already have taken the slot, and an old one must not clear it.
    if (Instance == this) Instance = nullptr;
}

// Needs Awake to have run, as it works through the components found there. It also builds the skin
// cells, which is meant to happen once per scene, so it is no general way back to the start page.
void uiManager::SetStartValues() {
    if (_upPanelUi) _upPanelUi->Init();
    Show(upPanelObj, true);
    if (_upPanelUi) {
        Show(_upPanelUi->levelObject, false);
        Show(_upPanelUi->moneyObject, true);
        _upPanelUi->ActivateMap();
    }
    Show(winPageObj, false);
    Show(loosePageObj, false);
    Show(startPageObj, true);
    if (_startPageUi && _startPageUi->_startUpgrades) _startPageUi->_startUpgrades->Init();
    Show(buttonsPanelObj, false);
    // The skins panel is on from the start: it waits at its slid-out position, and a button slides
    // it in.
    Show(skinPanelobj, true);
    if (_skinPanelUi) _skinPanelUi->GenerateAllCells();
    Show(finalObj, false);
}

void uiManager::ActivateTrafficLight() {
    Show(startPageObj, false);
    if (_upPanelUi) {
        // Subscribed before the countdown starts, so that its end cannot be missed.
        _upPanelUi->OnFinishTrafficLight.Subscribe(this, &uiManager::PressStartButton);
        _upPanelUi->ActivateTrafficLight();
    }
    if (gameManager::Instance && gameManager::Instance->_camParent)
        gameManager::Instance->_camParent->SetMoveCam();
}

// Runs when the countdown ends, not on the tap itself. It unsubscribes first; otherwise a second
// countdown would call it twice.
void uiManager::PressStartButton() {
    if (_upPanelUi) {
        _upPanelUi->OnFinishTrafficLight.Unsubscribe(this, &uiManager::PressStartButton);
        _upPanelUi->HideMap();
        Show(_upPanelUi->levelObject, true);
    }
    if (hapticManager::Instance) hapticManager::Instance->LightHaptic();
    Show(buttonsPanelObj, true);
    if (adsManager::Instance) adsManager::Instance->ShowBanner();
    OnPressStart.Raise();
}

void uiManager::ActivateFinalGauge() {
    Show(finalObj, true);
    if (finalObj)
        if (auto* gauge = finalObj->GetComponent<finalProgressUI>()) gauge->Init();
    if (_upPanelUi) {
        // Writes the current coins afresh, as the counter becomes visible again in place of the
        // level display.
        if (_upPanelUi->moneyText && playerManager::Instance)
            _upPanelUi->moneyText->SetText(std::to_string(playerManager::Instance->money));
        Show(_upPanelUi->levelObject, false);
        Show(_upPanelUi->moneyObject, true);
    }
}

void uiManager::DisactivateFinslGauge() { Show(finalObj, false); }

void uiManager::ActivateWinPage() {
    if (!_winPageUi) return;
    // The containers are shrunk to nothing and the background made transparent before the page is
    // switched on, so it does not appear at full size for a moment. Init runs last, on an active
    // page.
    if (_winPageUi->container1) _winPageUi->container1->SetLocalScale(glm::vec3{0.f});
    if (_winPageUi->container2) _winPageUi->container2->SetLocalScale(glm::vec3{0.f});
    if (auto* background = winPageObj->GetComponent<eng::Image>()) background->SetAlpha(0.f);
    Show(winPageObj, true);
    _winPageUi->Init();
}

void uiManager::ActivateLoosePage() {
    Show(buttonsPanelObj, false);
    Show(loosePageObj, true);
}

void uiManager::PressContinueButton() {
    if (hapticManager::Instance) hapticManager::Instance->LightHaptic();
    playerManager* profile = playerManager::Instance;
    if (profile) {
        // Raised before the first-level test further down, which relies on the new value.
        profile->mainLevel = eng::math::SaturatingAdd(profile->mainLevel, 1);
        const int multiplier = levelManager::Instance ? levelManager::Instance->finalMultiplier : 0;
        // The level's multiplier times the win page's: 50 and 3 give 150. Without a win page the
        // factor is 1; without a level manager the reward is 0. Large products stop at the integer
        // limit instead of wrapping around.
        const int reward =
            eng::math::SaturatingMultiply(multiplier, _winPageUi ? _winPageUi->mult : 1);
        // Credited and saved before anything else can happen (an ad, the app being closed).
        profile->IncreaseMoney(reward);
        if (socialManager::Instance)
            socialManager::Instance->PostScoreOnLeaderBoard(profile->allMoney);
    }
    // No interstitial right after the first level.
    const bool afterFirstLevel = profile && profile->mainLevel == 1;
    adsManager* ads = adsManager::Instance;
    // The tests run left to right, so after the first level the ads manager is not even asked. If
    // no ad starts, the code falls through and continues at once; otherwise the end of the ad
    // calls ContinueAfterAds.
    if (!afterFirstLevel && ads && ads->CheckForInterstitial() && ads->ShowInterstitial()) {
        ads->OnFinishWatchInterstitial.Subscribe(this, &uiManager::ContinueAfterAds);
        return;
    }
    ContinueAfterAds();
}

// Reached directly or from the ad's finish event, so the unsubscribe may find nothing to remove.
// The event is raised last, after the banner and the handler are gone.
void uiManager::ContinueAfterAds() {
    if (adsManager* ads = adsManager::Instance) {
        ads->HideBanner();
        ads->OnFinishWatchInterstitial.Unsubscribe(this, &uiManager::ContinueAfterAds);
    }
    OnPressContinue.Raise();
}

// Unlike continuing, a restart changes no coins or level and asks for no interstitial.
void uiManager::PressRestartButton() {
    if (hapticManager::Instance) hapticManager::Instance->LightHaptic();
    if (adsManager::Instance) adsManager::Instance->HideBanner();
    OnPressRestart.Raise();
}

void uiManager::OpenSkinPaanel() {
    if (_skinPanelUi) _skinPanelUi->PressSkinButton();
}

void uiManager::CloseSkinPanel() {}

void uiManager::ActivateNoMoney() {
    if (noMoneyPfb.empty()) {
        eng::LogWarning("NO PREFAB NO MONEY ");
        return;
    }
    eng::GameObject* notice = SpawnNotice(noMoneyPfb);
    if (auto* ui = notice ? notice->GetComponent<noMoneyUI>() : nullptr) ui->ActivateMe(0.5f);
}

void uiManager::ActivateSaveFailed() {
    constexpr float kHoldSeconds = 2.5f;
    // Uses the same notice component as the no-money message, but passes it 2.5 instead of 0.5.
    eng::GameObject* notice = SpawnNotice(kSaveFailedTemplate);
    if (auto* ui = notice ? notice->GetComponent<noMoneyUI>() : nullptr)
        ui->ActivateMe(kHoldSeconds);
}

eng::GameObject* uiManager::SpawnNotice(const std::string& templateName) {
    // The notice becomes a sibling of the win page, not its child, so it can be seen while that
    // page is off.
    eng::Transform* parent = winPageObj ? winPageObj->transform().parent() : nullptr;
    eng::GameObject* notice = eng::Templates::Instantiate(templateName, parent);
    if (!notice) return nullptr;
    notice->transform().SetLocalPosition(glm::vec3{0.f});
    // At scale zero the notice is invisible until its component is activated, so callers must
    // follow up with ActivateMe. They also have to handle a null result.
    notice->transform().SetLocalScale(glm::vec3{0.f});
    return notice;
}

}  // namespace kestrel
