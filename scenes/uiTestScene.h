#pragma once
// "UI Test": the "Render Test" corner with a race-style canvas over it (coin strip with a
// progress bar, a radial gauge, a toggle, mode buttons with icons rendered from models, a
// start button) and a name label over the racer. Taps work: the mode buttons grow the one
// pressed and name it. Open it with --scene "UI Test".
namespace kestrel {

class uiTestScene {
  public:
    static constexpr const char* kName = "UI Test";
    static void Build();
};

}  // namespace kestrel
