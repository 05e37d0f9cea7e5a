#pragma once
// Queues SDL events the way a window delivers them, for input tests through the real path.
#include <SDL2/SDL.h>

#include "engine/platform/Window.h"

namespace testing_sdl {

// A left-button press or release at window points (top-left origin); which =
// SDL_TOUCH_MOUSEID marks SDL's mirror of a touch.
inline void PushMouseButton(const eng::Window& window, Uint32 type, int x, int y,
                            Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window.sdlWindow());
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// A window event (SDL_WINDOWEVENT_...) for the window, or for another window id.
inline void PushWindowEvent(const eng::Window& window, Uint8 windowEvent, Uint32 otherId = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = otherId ? otherId : SDL_GetWindowID(window.sdlWindow());
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
}

}  // namespace testing_sdl
