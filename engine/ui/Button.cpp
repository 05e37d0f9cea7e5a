#include "engine/ui/Button.h"

namespace eng {

void Button::Click() {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace eng
