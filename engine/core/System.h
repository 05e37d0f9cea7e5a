#pragma once
// An engine subsystem hooked into the frame (input, physics, rendering).
namespace eng {

class System {
  public:
    virtual ~System() = default;
    // Systems run in rising order within each hook (the 3D renderer before the UI, say).
    virtual int order() const { return 0; }
    // First thing in a frame: read input.
    virtual void BeginFrame() {}
    // After FixedUpdate, once per fixed step: advance physics and report its contacts.
    virtual void FixedStep(float /*dt*/) {}
    // After LateUpdate.
    virtual void Render() {}
    // After the active scene's objects were destroyed and before the next one is built.
    virtual void SceneUnloaded() {}
};

}  // namespace eng
