#pragma once
// The page after a lost race; its only action is the restart.
#include "engine/core/Behaviour.h"

namespace kestrel {

class loosePageUI : public eng::Behaviour {
  public:
    void PressRestartButton();
};

}  // namespace kestrel
