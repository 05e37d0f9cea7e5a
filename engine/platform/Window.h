#pragma once
// The SDL window and its GL context: OpenGL ES 3.0 first, desktop GL 3.3 core as fallback.
// One window at a time; Window::Current() is how the renderer and the UI find it. With
// SDL_VIDEODRIVER=offscreen it renders through Mesa's EGL without any display.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

struct WindowOptions {
    std::string title;
    int width = 540;  // in screen points; the drawable may be larger on high-DPI screens
    int height = 960;
    bool resizable = true;
    bool vsync = true;
};

class Window {
  public:
    // Opens the window and makes its context current; null (with a warning saying why) when
    // neither context can be made.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The open window, or null (headless).
    static Window* Current();
    // Changes whenever a context is made or destroyed; GL objects made under another
    // generation are stale and must be made again (or simply forgotten).
    static uint32_t ContextGeneration();
    // True while a context is current, so GL calls are safe.
    static bool HasContext();

    // Size of the framebuffer in pixels (what GL draws into), read fresh each call.
    glm::ivec2 drawableSize() const;
    // Size in screen points (what the OS calls the window size).
    glm::ivec2 windowSize() const;
    bool isGles() const { return gles_; }
    // The GL version and renderer strings, for logs.
    const std::string& description() const { return description_; }

    // Shows the frame drawn since the last call.
    void Present();
    // Reads the whole default framebuffer as RGBA8, top row first.
    void ReadPixels(std::vector<uint8_t>& rgba) const;
    // Reads any framebuffer (0: the window's) of that size as RGBA8, top row first.
    static void ReadFramebuffer(unsigned framebuffer, glm::ivec2 size, std::vector<uint8_t>& rgba);

    // Set when the user closes the window (seen whoever polls the events) or on request.
    bool closeRequested() const { return closeRequested_; }
    void RequestClose() { closeRequested_ = true; }

    // False while the window is minimised or hidden or the app is in the background (where
    // nothing drawn is seen); true otherwise.
    bool shown() const { return shown_; }
    // Raised once per change of shown(), with the new value, from inside SDL's event pump
    // (the input poll or Present) on the main thread. Static, so listeners may subscribe before
    // a window opens or when none ever does.
    static inline Event<bool> OnShownChanged;
    // Raised when the window gains (true) or loses (false) the keyboard focus, from the same
    // place: another window was brought to the front, or this one is going away.
    static inline Event<bool> OnFocusChanged;

    SDL_Window* sdlWindow() const { return window_; }

  private:
    // SDL calls it for every event as it is queued.
    static int WatchEvents(void* self, SDL_Event* event);
    void SetShown(bool shown);

    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = true;
    bool closeRequested_ = false;
    bool shown_ = true;
    std::string description_;
};

}  // namespace eng
