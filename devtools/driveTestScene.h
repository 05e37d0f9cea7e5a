#pragma once
// "Drive Test": a rider on a test vehicle on a long straight road, driven by the test driver
// (W/S or the arrow keys), with the camera riding behind.
namespace kestrel {

class driveTestScene {
  public:
    static constexpr const char* kName = "Drive Test";
    static void Build();
};

}  // namespace kestrel
