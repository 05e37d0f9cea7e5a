/*
 * Passes a click on to onAnyClick first, then to onClick.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::Click() {
    if (!IsInteractable()) return;
    onAnyClick.Raise();
    onClick.Raise();
}

}  // namespace eng
