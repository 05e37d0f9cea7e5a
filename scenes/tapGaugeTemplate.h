#pragma once
// The tap gauge of the finish run: a needle over a short arc that goes from green to red as
// the taps fill it, and the hint that asks for taps until the first one.
namespace eng {
class Transform;
}

namespace kestrel {

class finalProgressUI;

class tapGaugeTemplate {
  public:
    static finalProgressUI* Build(eng::Transform& canvas);
};

}  // namespace kestrel
