#pragma once
// Pointer, key and axis input for one frame. The pointer is the first finger on the screen or
// the left mouse button, in drawable pixels with the origin at the bottom-left corner and y up
// (the same space as the canvas and GL). As a system it runs first in every frame: it reads
// the SDL events (when SDL's event loop is up) and the injected events queued since the last
// frame, in order, so a tap injected as down and up in one frame still makes a whole click.
#include <array>
#include <bitset>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/System.h"

union SDL_Event;

namespace eng {

// Physical keys by position (USB HID usage ids, which SDL scancodes share), so W/S sit in the
// same place on every keyboard layout.
enum class Key : uint16_t {
    A = 4,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num1 = 30,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Num0,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    F1 = 58,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    // A phone's back button (SDL_SCANCODE_AC_BACK).
    AcBack = 270,
};

// One change of the primary pointer within a frame.
struct PointerEvent {
    glm::vec2 position{0.f};
    bool down = false;  // false: released
};

class Input : public System {
  public:
    // Runs before every other system's BeginFrame.
    static constexpr int kOrder = -1000;
    Input();
    ~Input() override;
    int order() const override { return kOrder; }
    void BeginFrame() override;

    // The live input system, or null; the static queries below read false/zero without one.
    static Input* Current();
    // The current world's input system, made on first use.
    static Input& Get();

    // Primary pointer: pressed this frame, held now, released this frame.
    static bool GetPointerDown();
    static bool GetPointer();
    static bool GetPointerUp();
    // Last known position of the primary pointer (drawable pixels, y up).
    static glm::vec2 pointerPosition();
    // Presses and releases of the primary pointer this frame, in the order they happened.
    static const std::vector<PointerEvent>& pointerEvents();
    // Fingers on the screen; a held mouse button or injected pointer counts as one.
    static int touchCount();
    // Touches that began this frame, any finger (two thumbs tapping in turn count every tap,
    // though only the first finger drives the pointer); mouse and injected presses count too.
    static int touchesBegan();

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // -1..1: W or Up is +1, S or Down is -1; both or neither give 0.
    static float verticalAxis();

    // Size of the drawable in pixels: the window's when one is open, else the headless size.
    static glm::ivec2 screenSize();
    // The size reported while no window is open (tests, headless runs); this by default.
    static constexpr glm::ivec2 kHeadlessScreenSize{1080, 1920};
    static void SetHeadlessScreenSize(glm::ivec2 size);

    // Synthetic input for tests and scripted players, applied at the start of the next frame in
    // call order. Down while already down moves the pointer; up while up only moves it.
    static void InjectPointer(glm::vec2 position, bool down);
    // Down and up at one spot: a whole tap within the next frame.
    static void InjectTap(glm::vec2 position);
    static void InjectKey(Key key, bool down);

  private:
    struct Pending {
        enum class Kind : uint8_t { Pointer, Key } kind;
        bool down;
        Key key;
        glm::vec2 position;
    };
    static constexpr size_t kKeyCount = 512;

    void PollSdl();
    void HandleSdl(const SDL_Event& event);
    void PointerChange(glm::vec2 position, bool down);
    void KeyChange(size_t code, bool down);
    // Mouse positions come in window points, top-left origin.
    static glm::vec2 FromWindowPoints(uint32_t windowId, float x, float y);

    std::vector<Pending> pending_;
    std::vector<PointerEvent> events_;
    std::bitset<kKeyCount> keysHeld_, keysDown_, keysUp_;
    glm::vec2 pointerPosition_{0.f};
    bool pointerHeld_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    // The finger that drives the pointer (-1: none); the mouse or an injection drives it when
    // no finger does.
    int64_t primaryFinger_ = -1;
    int fingers_ = 0;
    int began_ = 0;
    bool mouseHeld_ = false;
    bool injectedHeld_ = false;
};

}  // namespace eng
