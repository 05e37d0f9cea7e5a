#pragma once
// A label in the 3D world (a name over a character's head): text anchored at its transform's
// position plus an offset, always facing the screen, sized in world units so it shrinks with
// distance through the main camera's perspective. Drawn by the canvas pass, under every
// canvas and without depth test (labels stay readable through the scene); farther labels are
// drawn first. Hidden while its anchor is behind the camera or there is no camera. Its size
// on screen may be held between limits, and a label that must stay readable (a name) may be
// kept inside the screen, clear of its edges and of a strip along the top.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class UiMesh;

struct WorldTextPlacement {
    glm::vec2 screen{0.f};  // pixels, y up
    float pixelsPerMetre = 0.f;
    float distance = 0.f;  // in front of the camera
};

class WorldText : public Behaviour {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // Em size in metres.
    float fontSize() const { return style_.fontSize; }
    void SetFontSize(float metres);
    void SetBold(bool bold);
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // Rim around the glyphs, in metres.
    void SetOutline(const glm::vec4& color, float width);
    // Added to the transform's world position (metres, world axes).
    glm::vec3 offset{0.f, 0.f, 0.f};
    // The em size on screen is held between these fractions of the screen's height (0: no
    // limit): near the camera a label grows no larger, far away it stays legible.
    float minScreenSize = 0.f;
    float maxScreenSize = 0.f;
    // When set, the whole label stays on screen: edgeMargin (fraction of the screen's height)
    // from the sides and the bottom, topMargin from the top.
    bool keepOnScreen = false;
    float edgeMargin = 0.01f;
    float topMargin = 0.f;

    // Where the label lands on a screen of that size, within its limits; false when it is not
    // drawn.
    bool Place(glm::vec2 screenSize, WorldTextPlacement& out);
    // Adds its glyphs, centred on the placement.
    void Populate(UiMesh& mesh, const WorldTextPlacement& placement);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void OnComponentAdded() override;
    void OnComponentDestroy() override;

  private:
    void BuildLayout();

    std::string text_;
    TextStyle style_{0.5f, TextAlignment::MiddleCenter, false, true, 1.f};
    TextLayout layout_;
    bool dirty_ = true;
    glm::vec4 color_{1.f};
    glm::vec4 outlineColor_{0.f, 0.f, 0.f, 1.f};
    float outlineWidth_ = 0.f;
};

}  // namespace eng
