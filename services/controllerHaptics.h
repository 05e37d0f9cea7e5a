#pragma once
// The haptic plug-in of this build: each pattern is a rumble of every connected game
// controller (SDL's game-controller rumble), opened as they connect. Controllers are looked
// for only once haptics are switched on in a window run; headless runs and tests open nothing,
// and without a controller every pattern is silently felt by nobody.
#include <cstdint>
#include <vector>

#include "services/hapticPlugin.h"

struct _SDL_GameController;
union SDL_Event;

namespace kestrel {

class controllerHaptics : public hapticPlugin {
  public:
    controllerHaptics() = default;
    ~controllerHaptics() override;
    controllerHaptics(const controllerHaptics&) = delete;
    controllerHaptics& operator=(const controllerHaptics&) = delete;

    void SetHapticsActive(bool active) override;
    bool hapticsActive() const override { return active_; }
    void LightImpact() override;
    void HeavyImpact() override;
    void Success() override;
    void Failure() override;

  private:
    struct rumble {
        uint16_t low;   // strength of the low-frequency motor, 0..65535
        uint16_t high;  // of the high-frequency one
        uint32_t milliseconds;
    };
    void Play(const rumble& pattern);
    // Starts listening for controllers; false when there is no window to play in.
    bool OpenControllers();
    void Open(int deviceIndex);
    void Close(int32_t instanceId);
    static int WatchEvents(void* self, SDL_Event* event);

    bool active_ = false;
    bool listening_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace kestrel
