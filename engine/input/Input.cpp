/*
 * Folds mouse, touch, keys and injected input into one state per frame. BeginFrame clears what
 * lasted a single frame, polls SDL, then replays queued injections; the static getters read the
 * result from the newest Input, or report nothing pressed if there is none. Mouse, first finger
 * and injections share one pointer, whose presses and releases all pass through PointerChange.
 * Pointer positions are in pixels with y growing upward.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include "engine/core/World.h"

namespace eng {

namespace {
Input* current = nullptr;
glm::ivec2 headlessSize = Input::kHeadlessScreenSize;
// pointerEvents returns a reference, so the empty answer has to outlive the call.
const std::vector<PointerEvent> kNoEvents;

bool SdlEventsUp() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }
}  // namespace

Input::Input() {
    current = this;
    pending_.reserve(16);
    events_.reserve(16);
}

Input::~Input() {
    if (current == this) current = nullptr;
}

Input* Input::Current() { return current; }

// Makes the system on first use and needs a current world, whereas the getters read Current() and
// create nothing.
Input& Input::Get() { return World::Current().GetOrCreateSystem<Input>(); }

void Input::BeginFrame() {
    events_.clear();
    keysDown_.reset();
    keysUp_.reset();
    // Only the edges are cleared; the held states carry over from frame to frame.
    pointerDown_ = pointerUp_ = false;
    began_ = 0;
    if (SdlEventsUp()) PollSdl();
    for (const Pending& p : pending_) {
        if (p.kind == Pending::Kind::Key) {
            KeyChange(static_cast<size_t>(p.key), p.down);
            continue;
        }
        // Injections drive the pointer like a mouse of their own.
        if (p.down != injectedHeld_) {
            // A repeat of the same state is no new press; it just moves the pointer.
            injectedHeld_ = p.down;
            if (p.down) ++began_;
            PointerChange(p.position, p.down);
        } else {
            pointerPosition_ = p.position;
        }
    }
    pending_.clear();
}

void Input::PollSdl() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleSdl(event);
}

void Input::HandleSdl(const SDL_Event& event) {
    const glm::vec2 screen = screenSize();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) break;
            KeyChange(static_cast<size_t>(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL mirrors touches as mouse events; the touch events already count.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Button events that do not change the state are dropped, so began_ counts real
            // presses only.
            if (down == mouseHeld_) break;
            mouseHeld_ = down;
            if (down) ++began_;
            // While a finger owns the pointer, the mouse button is tracked for touchCount but does
            // not move or press it.
            if (primaryFinger_ < 0)
                PointerChange(
                    FromWindowPoints(event.button.windowID, static_cast<float>(event.button.x),
                                     static_cast<float>(event.button.y)),
                    down);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || primaryFinger_ >= 0) break;
            pointerPosition_ =
                FromWindowPoints(event.motion.windowID, static_cast<float>(event.motion.x),
                                 static_cast<float>(event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touch positions run from 0 to 1 with y downward: (0.25, 0.25) on an 800x600 screen
            // gives (200, 450).
            const glm::vec2 at{event.tfinger.x * screen.x, (1.f - event.tfinger.y) * screen.y};
            if (event.type == SDL_FINGERDOWN) {
                ++fingers_;
                ++began_;
                // A finger takes the pointer only when nothing else holds it. Further fingers are
                // just counted, and none of them takes over when the first lifts; that needs a new
                // touch.
                if (primaryFinger_ < 0 && !mouseHeld_ && !injectedHeld_) {
                    primaryFinger_ = event.tfinger.fingerId;
                    PointerChange(at, true);
                }
            } else if (event.type == SDL_FINGERUP) {
                // Keeps the count from going negative on a release whose press was not seen.
                if (fingers_ > 0) --fingers_;
                if (event.tfinger.fingerId == primaryFinger_) {
                    primaryFinger_ = -1;
                    PointerChange(at, false);
                }
            } else if (event.tfinger.fingerId == primaryFinger_) {
                pointerPosition_ = at;
            }
            break;
        }
        default:
            break;
    }
}

// Always moves, but records an edge only when the held state changes. The event list keeps several
// edges of one frame in order, which the two flags cannot.
void Input::PointerChange(glm::vec2 position, bool down) {
    pointerPosition_ = position;
    if (down == pointerHeld_) return;
    pointerHeld_ = down;
    (down ? pointerDown_ : pointerUp_) = true;
    events_.push_back({position, down});
}

void Input::KeyChange(size_t code, bool down) {
    // Codes outside the key table are dropped, and so are repeats of the current state.
    if (code >= kKeyCount || keysHeld_[code] == down) return;
    keysHeld_[code] = down;
    (down ? keysDown_ : keysUp_)[code] = true;
}

// Scales window points to drawable pixels and flips y. In a window of 400x300 points with 800x600
// pixels, (100, 50) becomes (200, 500). Without a known window or size, the input comes back
// unchanged.
glm::vec2 Input::FromWindowPoints(uint32_t windowId, float x, float y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return {x, y};
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
    if (pointsW <= 0 || pointsH <= 0) return {x, y};
    const float sx = static_cast<float>(pixelsW) / static_cast<float>(pointsW);
    const float sy = static_cast<float>(pixelsH) / static_cast<float>(pointsH);
    return {x * sx, static_cast<float>(pixelsH) - y * sy};
}

bool Input::GetPointerDown() { return current && current->pointerDown_; }
bool Input::GetPointer() { return current && current->pointerHeld_; }
bool Input::GetPointerUp() { return current && current->pointerUp_; }
glm::vec2 Input::pointerPosition() { return current ? current->pointerPosition_ : glm::vec2{0.f}; }
const std::vector<PointerEvent>& Input::pointerEvents() {
    return current ? current->events_ : kNoEvents;
}

// Held presses from all three sources add up: two fingers and the mouse button give 3.
int Input::touchCount() {
    if (!current) return 0;
    return current->fingers_ + (current->mouseHeld_ ? 1 : 0) + (current->injectedHeld_ ? 1 : 0);
}

int Input::touchesBegan() { return current ? current->began_ : 0; }

bool Input::GetKeyDown(Key key) { return current && current->keysDown_[static_cast<size_t>(key)]; }
bool Input::GetKey(Key key) { return current && current->keysHeld_[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(Key key) { return current && current->keysUp_[static_cast<size_t>(key)]; }

// Opposite keys held together cancel out to 0.
float Input::verticalAxis() {
    const bool up = GetKey(Key::W) || GetKey(Key::Up);
    const bool down = GetKey(Key::S) || GetKey(Key::Down);
    return static_cast<float>(up) - static_cast<float>(down);
}

// Falls back to the headless size when there is no video, no current GL window or an empty
// drawable.
glm::ivec2 Input::screenSize() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
            glm::ivec2 size;
            SDL_GL_GetDrawableSize(window, &size.x, &size.y);
            if (size.x > 0 && size.y > 0) return size;
        }
    }
    return headlessSize;
}

void Input::SetHeadlessScreenSize(glm::ivec2 size) { headlessSize = size; }

// Takes effect at the next BeginFrame. The key is a filler there, since pointer entries never read
// it.
void Input::InjectPointer(glm::vec2 position, bool down) {
    Get().pending_.push_back({Pending::Kind::Pointer, down, Key::A, position});
}

// Both halves are replayed in one BeginFrame: with nothing else held, GetPointerDown and
// GetPointerUp are both true that frame while GetPointer is false.
void Input::InjectTap(glm::vec2 position) {
    InjectPointer(position, true);
    InjectPointer(position, false);
}

void Input::InjectKey(Key key, bool down) {
    Get().pending_.push_back({Pending::Kind::Key, down, key, {}});
}

}  // namespace eng
