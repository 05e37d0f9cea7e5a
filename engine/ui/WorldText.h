#pragma once
// A label in the 3D world (a name over a character's head): text anchored at its transform's
// position plus an offset, always facing the screen, sized in world units so it shrinks with
// distance through the main camera's perspective. Drawn by the canvas pass, under every
// canvas and without depth test (labels stay readable through the scene); farther labels are
// drawn first. Hidden while its anchor is behind the camera or there is no camera.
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

    // Where the anchor lands on a screen of that size; false when it is not drawn.
    bool Place(glm::vec2 screenSize, WorldTextPlacement& out) const;
    // Adds its glyphs, centred on the placement.
    void Populate(UiMesh& mesh, const WorldTextPlacement& placement);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void OnComponentDestroy() override;

  private:
    std::string text_;
    TextStyle style_{0.5f, TextAlignment::MiddleCenter, false, true, 1.f};
    TextLayout layout_;
    bool dirty_ = true;
    glm::vec4 color_{1.f};
    glm::vec4 outlineColor_{0.f, 0.f, 0.f, 1.f};
    float outlineWidth_ = 0.f;
};

}  // namespace eng
