#pragma once
// The not-enough-money notice: grows in, holds, fades out and removes itself. Several may
// live at once; each runs its own routines on scaled time.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace kestrel {

class noMoneyUI : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> myText;
    // The background, taken from this object when it first runs.
    eng::Ref<eng::Image> myImage;
    // Seconds (scaled) at full size before the fade.
    float myDelay = 0.f;

    void ActivateMe(float _delay);
    // Grows from nothing to full size over _time seconds, holds myDelay, then fades out over
    // 0.5 s and destroys its object.
    eng::Routine OpenPage(float _time);

    void Start() override;

  private:
    eng::Routine ClosePage(float _time);
};

}  // namespace kestrel
