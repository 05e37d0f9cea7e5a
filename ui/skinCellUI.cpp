/*
 * Keeps one cell's owned flag, tint and outline, and equips its skin on a tap. The equipped number
 * lives in the profile and is written through the pointer EquippedSkin returns.
 */
#include "ui/skinCellUI.h"

#include "engine/ui/Image.h"
#include "game/playerManager.h"
#include "ui/skinPanelUI.h"
#include "ui/uiManager.h"

namespace kestrel {

namespace {
constexpr glm::vec4 kAvailable{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kLocked{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace

void skinCellUI::Awake() { buttonImage = GetComponent<eng::Image>(); }

void skinCellUI::PressCellButton() {
    playerManager* profile = playerManager::Instance;
    if (!isAvailable || !profile) return;
    int32_t* equipped = profile->EquippedSkin(static_cast<int>(mySkinType));
    if (!equipped) return;
    skinPanelUI* panel = uiManager::Instance ? uiManager::Instance->_skinPanelUi.get() : nullptr;
    // Must run before the equipped number is overwritten, since the old number finds the cell that
    // loses its outline. A tap on the equipped cell clears its outline here and restores it below.
    if (panel)
        if (skinCellUI* before = panel->CellAt(mySkinType, *equipped)) before->DisableOutline();
    AvailableOutline();
    *equipped = myArrNumb;
    profile->SaveValues();
}

void skinCellUI::IMAvailable() {
    isAvailable = true;
    Tint(true);
}

void skinCellUI::IMLock() {
    isAvailable = false;
    Tint(false);
}

void skinCellUI::Tint(bool available) {
    const glm::vec4 tint = available ? kAvailable : kLocked;
    if (buttonImage) buttonImage->SetColor(tint);
    if (iconImage) iconImage->SetColor(tint);
}

void skinCellUI::AvailableOutline() {
    // A newly owned cell needs IMAvailable first, or its outline stays off.
    if (isAvailable && outlineObj) outlineObj->SetActive(true);
}

void skinCellUI::DisableOutline() {
    if (outlineObj) outlineObj->SetActive(false);
}

}  // namespace kestrel
