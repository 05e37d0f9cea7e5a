/*
 * Passes the restart press to uiManager; without one, nothing happens.
 */
#include "ui/loosePageUI.h"

#include "ui/uiManager.h"

namespace kestrel {

void loosePageUI::PressRestartButton() {
    if (uiManager::Instance) uiManager::Instance->PressRestartButton();
}

}  // namespace kestrel
