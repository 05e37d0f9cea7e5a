#pragma once
// The haptic-feedback plug-in as the game sees it: a global on/off flag and four one-shot
// patterns. Get() is the plug-in in use: whatever a platform build installs at start-up, else
// the local one (a rumble on a connected game controller). Patterns played while the flag is
// off, or with nothing to vibrate, are felt by nobody and fail nothing. Main thread only.
#include <memory>

namespace kestrel {

class hapticPlugin {
  public:
    virtual ~hapticPlugin() = default;

    static hapticPlugin& Get();
    // Replaces the plug-in in use (null: back to the local one on next use).
    static void Install(std::unique_ptr<hapticPlugin> plugin);

    virtual void SetHapticsActive(bool active) = 0;
    virtual bool hapticsActive() const = 0;
    virtual void LightImpact() = 0;
    virtual void HeavyImpact() = 0;
    virtual void Success() = 0;
    virtual void Failure() = 0;
};

}  // namespace kestrel
