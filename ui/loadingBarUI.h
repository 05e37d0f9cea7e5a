#pragma once
// The loading screen's progress bar: its fill shows how far the start-up loader has come, and
// its label says so when start-up cannot go on.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace kestrel {

class loading;

class loadingBarUI : public eng::Behaviour {
  public:
    eng::Ref<eng::Image> fillImage;  // a horizontally filled image
    eng::Ref<eng::Text> label;       // shows what stops start-up, if anything does
    eng::Ref<loading> _loading;

    void Update() override;
};

}  // namespace kestrel
