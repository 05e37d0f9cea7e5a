/*
 * Runs the tester panel and the pointer mark. Button handlers change the chosen level at once, but
 * the hand setting and the level load wait for the confirm button. Update then creates, moves and
 * destroys the mark with each press while the hand is on.
 */
#include "devtools/hiddenMenu.h"

#include <glm/vec2.hpp>
#include <string>

#include "engine/assets/Templates.h"
#include "engine/core/Object.h"
#include "engine/core/Scenes.h"
#include "engine/input/Input.h"

namespace kestrel {

void hiddenMenu::Awake() {
    if (Instance && Instance != this) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    eng::Scenes::DontDestroyOnLoad(&gameObject());
    _canvas = gameObject().GetComponent<eng::Canvas>();
    curLevel = 1;
}

void hiddenMenu::OnDestroy() {
    // A second copy destroying itself must not clear the pointer to the one that stays.
    if (Instance == this) Instance = nullptr;
}

void hiddenMenu::PressHiddenMenuButton() {
    if (hiddenPanel) hiddenPanel->SetActive(true);
    if (handToggle) handToggle->SetIsOn(useHand);
}

void hiddenMenu::ShowLevel() {
    if (levelText) levelText->SetText(std::to_string(curLevel));
}

void hiddenMenu::LevelToggleValueChange() {
    chooseLevel = levelToggle && levelToggle->isOn();
    ShowLevel();
    if (levelChooseObj) levelChooseObj->SetActive(chooseLevel);
}

void hiddenMenu::PressUpLevelChoose() {
    const size_t levels = _levelProgressionSo ? _levelProgressionSo->sceneLevelsNames.size() : 0;
    // With 5 levels, 5 + 1 exceeds 5 and the number stays. Without a list the count is 0, so it
    // never rises.
    if (static_cast<size_t>(curLevel) + 1 > levels) return;
    ++curLevel;
    ShowLevel();
}

void hiddenMenu::PressDownLevelChoose() {
    if (curLevel - 1 <= 0) return;
    --curLevel;
    ShowLevel();
}

void hiddenMenu::PressConfirmButton() {
    useHand = handToggle && handToggle->isOn();
    if (hiddenPanel) hiddenPanel->SetActive(false);
    // With the level toggle off, confirming only stores the hand setting and closes the panel.
    if (!chooseLevel || !_levelProgressionSo) return;
    const auto& levels = _levelProgressionSo->sceneLevelsNames;
    const auto entry = static_cast<size_t>(curLevel - 1);
    // A level without a scene leaves the tester where they are, with the engine's warning.
    if (entry < levels.size()) (void)eng::Scenes::Load(levels[entry].levelSceneName);
}

void hiddenMenu::PlaceHandAtPointer() {
    if (!myHand || !_canvas) return;
    const glm::vec2 screen = eng::Input::screenSize();
    // Gives -0.5 to 0.5 from the screen's centre; three quarters across a canvas 1080 wide becomes
    // 0.25 * 1080 = 270.
    const glm::vec2 at = eng::Input::pointerPosition() / screen - 0.5f;
    const glm::vec2 size = _canvas->size();
    myHand->transform().SetLocalPosition({at.x * size.x, at.y * size.y, 0.f});
}

void hiddenMenu::Update() {
    if (!useHand) return;
    if (eng::Input::GetPointerDown()) {
        if (!myHand) {
            myHand = eng::Templates::Instantiate(handPrefab, &transform());
            if (myHand) myHand->transform().SetLocalScale({1.f, 1.f, 1.f});
            PlaceHandAtPointer();
        }
        pressed = true;
    }
    if (eng::Input::GetPointer() && myHand && pressed) PlaceHandAtPointer();
    if (eng::Input::GetPointerUp() && pressed) {
        pressed = false;
        // Removed on release, so the next press makes a new one.
        if (myHand) eng::Destroy(myHand.get());
    }
}

}  // namespace kestrel
