#pragma once
// The win page dial's animation: swings the needle about its local z axis, to and fro between
// -amplitude and +amplitude degrees, on scaled time. Disabling it stops the needle in place.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace kestrel {

class needleSwing : public eng::Behaviour {
  public:
    eng::Ref<eng::Transform> needle;
    float amplitude = 60.f;
    // Seconds of one whole swing, there and back.
    float period = 1.6f;

    void Update() override;

  private:
    float phase_ = 0.f;
};

}  // namespace kestrel
