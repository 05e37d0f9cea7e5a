#pragma once
// The one owner of a level scene's pages: which page shows in each phase of the race, the
// three decisive taps (start, continue after a win, restart after a loss) as events, and the
// reward credited when the player leaves the win page.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace kestrel {

class skinPanelUI;
class startPageUI;
class upPanelUI;
class winPageUI;

class uiManager : public eng::Behaviour {
  public:
    static constexpr const char* kNoMoneyTemplate = "Prefabs/UI/NoMoneytPfb";
    // The notice that the player's progress could not be saved.
    static constexpr const char* kSaveFailedTemplate = "Prefabs/UI/SaveFailedNotice";

    static inline uiManager* Instance = nullptr;
    // The countdown is over: the race begins.
    eng::Event<> OnPressStart;
    // The player left the win page (after any interstitial).
    eng::Event<> OnPressContinue;
    // The player restarts from the lose page.
    eng::Event<> OnPressRestart;
    eng::Ref<eng::GameObject> upPanelObj;
    eng::Ref<upPanelUI> _upPanelUi;
    // Its root image is the page's background; notices are placed under its parent.
    eng::Ref<eng::GameObject> winPageObj;
    eng::Ref<winPageUI> _winPageUi;
    eng::Ref<eng::GameObject> startPageObj;
    eng::Ref<startPageUI> _startPageUi;
    eng::Ref<eng::GameObject> loosePageObj;
    // The mode buttons, shown during the race.
    eng::Ref<eng::GameObject> buttonsPanelObj;
    // The tap gauge of the finish run.
    eng::Ref<eng::GameObject> finalObj;
    // The skins panel; shown throughout, it rests off screen until toggled in.
    eng::Ref<eng::GameObject> skinPanelobj;
    eng::Ref<skinPanelUI> _skinPanelUi;
    // Name of the notice template; empty when it is not registered.
    std::string noMoneyPfb;

    // Every page in its start-page state; a start-up action of the level scene.
    void SetStartValues();
    // The start button: the start page goes and the countdown begins.
    void ActivateTrafficLight();
    // The green lamp: race pages on, OnPressStart raised; runs once per countdown.
    void PressStartButton();
    void ActivateFinalGauge();
    void DisactivateFinslGauge();
    void ActivateWinPage();
    void ActivateLoosePage();
    // Leaving the win page: counts the level as passed, credits finalMultiplier × mult, saves,
    // then continues.
    void PressContinueButton();
    void ContinueAfterAds();
    void PressRestartButton();
    // Spawns a not-enough-money notice that grows in, holds and fades away by itself.
    void ActivateNoMoney();
    // Spawns the notice that progress could not be saved, the same way, held longer.
    void ActivateSaveFailed();
    // Slides the skins panel in or out.
    void OpenSkinPaanel();
    // Scene buttons may call it; the panel closes by toggling it again.
    void CloseSkinPanel();

    void Awake() override;
    void OnDestroy() override;

  private:
    // A notice template on the pages' canvas, placed and shrunk to nothing to grow in.
    eng::GameObject* SpawnNotice(const std::string& templateName);
};

}  // namespace kestrel
