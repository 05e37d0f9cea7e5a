#pragma once
// The widgets every page of a level scene is made of, in one look: flat bright panels with
// rounded corners, bold outlined labels, chunky buttons with a darker base that sink when
// pressed and go grey when disabled. Positions and sizes are in 1080 x 1920 canvas units.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/SpriteShapes.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

namespace kestrel {

class uiKit {
  public:
    static constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
    static constexpr glm::vec4 kInk{0.07f, 0.09f, 0.2f, 1.f};
    static constexpr glm::vec4 kPanel{0.07f, 0.1f, 0.24f, 0.82f};
    static constexpr glm::vec4 kGold{1.f, 0.8f, 0.15f, 1.f};
    static constexpr glm::vec4 kGreen{0.24f, 0.8f, 0.3f, 1.f};
    static constexpr glm::vec4 kOrange{1.f, 0.55f, 0.12f, 1.f};
    static constexpr glm::vec4 kRed{0.93f, 0.25f, 0.25f, 1.f};
    static constexpr glm::vec4 kBlue{0.2f, 0.6f, 1.f, 1.f};
    static constexpr glm::vec4 kLampOff{0.22f, 0.22f, 0.26f, 1.f};
    // The tint of a button that cannot be used now.
    static constexpr glm::vec4 kUnavailable{0.5f, 0.5f, 0.5f, 1.f};

    static constexpr glm::vec2 kCentre{0.5f, 0.5f};
    static constexpr glm::vec2 kTop{0.5f, 1.f};
    static constexpr glm::vec2 kBottom{0.5f, 0.f};
    static constexpr glm::vec2 kTopLeft{0.f, 1.f};
    static constexpr glm::vec2 kTopRight{1.f, 1.f};

    // An empty element anchored at a point of its parent (pivot in its centre).
    static eng::GameObject* Widget(const char* name, eng::Transform& parent, glm::vec2 anchor,
                                   glm::vec2 position, glm::vec2 size);
    // An element filling its parent.
    static eng::GameObject* FullScreen(const char* name, eng::Transform& parent);
    static eng::Image* Panel(const char* name, eng::Transform& parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, glm::vec4 color, float radius);
    static eng::Image* Circle(const char* name, eng::Transform& parent, glm::vec2 position,
                              float diameter, glm::vec4 color);
    // A burst of light: `count` thin wedges of a circle, on a centred element of that size.
    static eng::GameObject* Rays(const char* name, eng::Transform& parent, glm::vec2 position,
                                 float diameter, glm::vec4 color, int count = 12);
    static eng::Image* Icon(const char* name, eng::Transform& parent, glm::vec2 position,
                            float size, eng::SpriteShapes::Icon icon, glm::vec4 color = kWhite);
    // Bold, outlined, centred.
    static eng::Text* Label(const char* name, eng::Transform& parent, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, const char* text, float fontSize,
                            glm::vec4 color = kWhite);
    // A rounded button of that colour over a darker base, both filling a root element made
    // here (resize or hide the root); the label, if any, fills the face. The returned button's
    // object is the face.
    static eng::Button* Button(const char* name, eng::Transform& parent, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size, glm::vec4 color,
                               const char* label, float fontSize);
    // The root element of a button made by Button.
    static eng::GameObject& RootOf(const eng::Button& button);
    // Makes `root` a screen on its own canvas above the pages: a dimmed backdrop that takes
    // every tap, so nothing under it reacts, and a centred sheet of that size with a title
    // ribbon across its top. Returns the sheet.
    static eng::Transform& Dialog(eng::GameObject& root, int sortingOrder, glm::vec2 sheetSize,
                                  const char* title);
};

}  // namespace kestrel
