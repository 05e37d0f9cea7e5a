#pragma once
// An on/off switch: a click flips isOn. onValueChanged carries the new state and is raised
// only when the state really changes. The checkmark graphic is shown while on.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Graphic;

class Toggle : public Selectable {
  public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Sets the state without raising onValueChanged (restoring saved state, say).
    void SetIsOnWithoutNotify(bool on);

    Graphic* checkmark() const;
    void SetCheckmark(Graphic* graphic);

    void Click() override;

  private:
    void ShowCheckmark();

    bool isOn_ = false;
    Ref<Graphic> checkmark_;
};

}  // namespace eng
