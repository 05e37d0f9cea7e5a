#pragma once
// A tappable widget: a click (pointer down and up on it) raises onClick while interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable {
  public:
    Event<> onClick;

    // Raises onClick when the button can take the pointer (also for code and tests).
    void Click() override;
};

}  // namespace eng
