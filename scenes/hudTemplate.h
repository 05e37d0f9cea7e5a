#pragma once
// The HUD strip of a level scene: coins at the top right, the map button with the level
// number and the next boss levels at the top left, the level strip with its progress bar and
// racer markers at the top centre, and the traffic light in the middle of the screen.
namespace eng {
class Transform;
}

namespace kestrel {

class upPanelUI;

class hudTemplate {
  public:
    // The top of the screen the strip and the start lights take, as a fraction of its height:
    // world labels stay below it.
    static constexpr float kLabelTop = 0.29f;
    static upPanelUI* Build(eng::Transform& canvas);
};

}  // namespace kestrel
