#pragma once
// Implemented by a component that answers a model's animation events; the animator calls
// every receiver on its own object with the event's function name.
#include <string_view>

namespace eng {

class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    // Returns false when this receiver has no function of that name.
    virtual bool OnAnimationEvent(std::string_view function) = 0;
};

}  // namespace eng
