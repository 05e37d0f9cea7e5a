#pragma once
// Shorthands for building UI trees in code (scene builders, templates, tests): each makes a
// child object with a RectTransform placed by a Place and the components a widget needs.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace eng {

class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
class Toggle;
class Transform;

// Where a widget sits in its parent: one anchor point (0..1 across the parent), the pivot's
// offset from it, the size, and the pivot (0..1 across the widget).
struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.f, 0.f};
    glm::vec2 size{100.f, 100.f};
    glm::vec2 pivot{0.5f, 0.5f};
};

class Widgets {
  public:
    static Canvas* MakeCanvas(std::string name = "Canvas", int sortingOrder = 0);
    static RectTransform& MakeRect(Transform& parent, std::string name, const Place& place);
    static Image* MakeImage(Transform& parent, std::string name, const Place& place,
                            const glm::vec4& color = glm::vec4{1.f}, float cornerRadius = 0.f);
    // Bold, centred in its rectangle.
    static Text* MakeText(Transform& parent, std::string name, const Place& place,
                          std::string_view text, float fontSize,
                          const glm::vec4& color = glm::vec4{1.f});
    // A rounded button; with a label, a child "Label" text fills it.
    static Button* MakeButton(Transform& parent, std::string name, const Place& place,
                              const glm::vec4& color, float cornerRadius,
                              std::string_view label = "", float labelSize = 60.f);
    // A rounded box with a child "Checkmark" (a check icon) shown while on.
    static Toggle* MakeToggle(Transform& parent, std::string name, const Place& place,
                              const glm::vec4& boxColor, const glm::vec4& checkColor);
};

}  // namespace eng
