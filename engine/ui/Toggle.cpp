/*
 * Keeps the checkmark graphic in step with the on/off flag: both setters and a checkmark swap end
 * in ShowCheckmark, so the graphic already matches when onValueChanged listeners run.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

Graphic* Toggle::checkmark() const { return checkmark_.get(); }

void Toggle::SetCheckmark(Graphic* graphic) {
    checkmark_ = graphic;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Graphic* g = checkmark_.get()) g->SetEnabled(isOn_);
}

void Toggle::Click() {
    if (!IsInteractable()) return;
    onAnyClick.Raise();
    SetIsOn(!isOn_);
}

}  // namespace eng
