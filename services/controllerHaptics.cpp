/*
 * Turns each pattern into a rumble on every open controller. The first switch-on that finds a
 * window starts SDL's controller subsystem, opens what is connected and adds an event watch, which
 * then keeps controllers_ in step with plugging and unplugging. Switching off only silences Play;
 * the destructor undoes the set-up.
 */
#include "services/controllerHaptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace kestrel {

namespace {
// A tap is a short buzz, the end of a race a long one.
constexpr uint16_t kWeak = 0x3000;
constexpr uint16_t kMedium = 0x8000;
constexpr uint16_t kStrong = 0xFFFF;
}  // namespace

controllerHaptics::~controllerHaptics() {
    if (!listening_) return;
    // The watch goes first: it holds this object as a raw pointer and must not fire once the list
    // is being closed.
    SDL_DelEventWatch(&controllerHaptics::WatchEvents, this);
    for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void controllerHaptics::SetHapticsActive(bool active) {
    active_ = active;
    // A failed set-up leaves listening_ false, so the next switch-on tries again; a successful one
    // is never repeated.
    if (active_ && !listening_) listening_ = OpenControllers();
}

void controllerHaptics::LightImpact() { Play({kWeak, kMedium, 30}); }
void controllerHaptics::HeavyImpact() { Play({kMedium, kStrong, 70}); }
void controllerHaptics::Success() { Play({kWeak, kStrong, 120}); }
void controllerHaptics::Failure() { Play({kStrong, kMedium, 250}); }

void controllerHaptics::Play(const rumble& pattern) {
    if (!active_) return;
    // A controller without motors says so; that is no failure of the game's.
    for (SDL_GameController* controller : controllers_)
        SDL_GameControllerRumble(controller, pattern.low, pattern.high, pattern.milliseconds);
}

bool controllerHaptics::OpenControllers() {
    if (eng::App::IsHeadless() || !eng::Window::Current()) return false;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        eng::LogWarning(std::string("haptics: no game controllers: ") + SDL_GetError());
        return false;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
    SDL_AddEventWatch(&controllerHaptics::WatchEvents, this);
    return true;
}

void controllerHaptics::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // SDL also announces the controllers already there; each is opened once.
    if (SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        controllers_.push_back(controller);
}

void controllerHaptics::Close(int32_t instanceId) {
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(instanceId);
    auto at = std::find(controllers_.begin(), controllers_.end(), controller);
    // A device that was not opened here gives null or is not in the list, and is left alone.
    if (!controller || at == controllers_.end()) return;
    SDL_GameControllerClose(controller);
    controllers_.erase(at);
}

int controllerHaptics::WatchEvents(void* self, SDL_Event* event) {
    auto* haptics = static_cast<controllerHaptics*>(self);
    // SDL puts a device index in which for an added controller but an instance id for a removed
    // one, hence the two different lookups.
    if (event->type == SDL_CONTROLLERDEVICEADDED) haptics->Open(event->cdevice.which);
    if (event->type == SDL_CONTROLLERDEVICEREMOVED) haptics->Close(event->cdevice.which);
    // SDL ignores what an event watch returns.
    return 0;
}

}  // namespace kestrel
