#pragma once
// The row of mode buttons along the bottom of the race screen: bike, surfboard and glider,
// each showing an icon rendered from its vehicle's model, its name and its desktop
// key.
namespace eng {
class Transform;
}

namespace kestrel {

class buttonsPanelUI;

class modeButtonsTemplate {
  public:
    static buttonsPanelUI* Build(eng::Transform& canvas);
};

}  // namespace kestrel
