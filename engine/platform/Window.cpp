#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"

namespace eng {

namespace {
Window* current = nullptr;
uint32_t generation = 0;

struct ContextRequest {
    int profile;
    int major;
    int minor;
    const char* name;
};
constexpr ContextRequest kRequests[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
};

// Whether an event shows or hides the game; nothing for the others.
std::optional<bool> ShownBy(const SDL_Event& event, SDL_Window* window) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            return false;
        case SDL_APP_DIDENTERFOREGROUND:
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != SDL_GetWindowID(window)) return std::nullopt;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    return false;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    return true;
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

// At each GL entry point's first call libepoxy asks whether the context is GLX, and while no
// GLX library is loaded it searches the disk for one each time: some 250 searches in a start,
// each mapping the loader's cache and unmapping it again, which interrupts every core running
// one of our threads. With glvnd's GLX library loaded it sees at once that no GLX context is
// current and asks EGL, as before. Kept as long as the process, like libepoxy's own handles.
void LoadGlxLibrary() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    static void* const glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    (void)glx;  // not installed: GL works the same, its first calls only cost more
#endif
}

std::optional<bool> FocusedBy(const SDL_Event& event, SDL_Window* window) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window))
        return std::nullopt;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return true;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return false;
    return std::nullopt;
}
}  // namespace

int Window::WatchEvents(void* self, SDL_Event* event) {
    auto* window = static_cast<Window*>(self);
    if (event->type == SDL_QUIT) window->RequestClose();
    if (auto shown = ShownBy(*event, window->window_)) window->SetShown(*shown);
    if (auto focused = FocusedBy(*event, window->window_)) OnFocusChanged.Raise(*focused);
    return 0;
}

void Window::SetShown(bool shown) {
    // Minimising sends both hidden and minimised; listeners hear of one change.
    if (shown == shown_) return;
    shown_ = shown;
    OnShownChanged.Raise(shown);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (current) {
        LogWarning("window: a window is already open");
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // Under node (the test runs) there is no page, and SDL's video would throw.
    if (!EM_ASM_INT(return typeof document != 'undefined')) {
        LogWarning("window: no video: no page to draw on");
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogWarning(std::string("window: no video: ") + SDL_GetError());
        return nullptr;
    }
    // On a phone the game stays upright; desktops ignore this.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::string failures;
    for (const ContextRequest& request : kRequests) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = request.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        failures += std::string(" ") + request.name + ": " + SDL_GetError() + ";";
        if (w->window_) SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        LogWarning("window: no GL context:" + failures);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    LoadGlxLibrary();
    // Adaptive vsync first, plain vsync when the driver has none.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    w->description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    SDL_AddEventWatch(&WatchEvents, w.get());
    current = w.get();
    ++generation;
    return w;
}

Window::~Window() {
    SDL_DelEventWatch(&WatchEvents, this);
    if (current == this) current = nullptr;
    ++generation;
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Window* Window::Current() { return current; }
uint32_t Window::ContextGeneration() { return generation; }
bool Window::HasContext() { return current != nullptr; }

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::windowSize() const {
    glm::ivec2 size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    // Keeps the window responsive (and the close watch fed) even when no input system polls.
    SDL_PumpEvents();
}

void Window::ReadPixels(std::vector<uint8_t>& rgba) const {
    ReadFramebuffer(0, drawableSize(), rgba);
}

void Window::ReadFramebuffer(unsigned framebuffer, glm::ivec2 size, std::vector<uint8_t>& rgba) {
    const size_t rowBytes = static_cast<size_t>(size.x) * 4;
    rgba.resize(rowBytes * size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom.
    for (int y = 0; y < size.y / 2; ++y)
        std::swap_ranges(rgba.begin() + rowBytes * y, rgba.begin() + rowBytes * (y + 1),
                         rgba.begin() + rowBytes * (size.y - 1 - y));
}

}  // namespace eng
