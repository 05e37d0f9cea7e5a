#pragma once
// The loading screen's progress bar: its fill shows how far the start-up loader has come.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
}

namespace kestrel {

class loading;

class loadingBarUI : public eng::Behaviour {
  public:
    eng::Ref<eng::Image> fillImage;  // a horizontally filled image
    eng::Ref<loading> _loading;

    void Update() override;
};

}  // namespace kestrel
