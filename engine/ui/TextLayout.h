#pragma once
// Places the glyphs of a UTF-8 string inside a box: lines split at '\n' and, when wrapping,
// at spaces before the box's width runs out; each line aligned horizontally, the block
// aligned vertically. Shared by canvas texts and world-space labels. Laying out again reuses
// the glyph storage, so a changing number allocates nothing once warm.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class UiMesh;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    float fontSize = 40.f;  // em size in the box's units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = false;
    bool bold = false;
    float lineSpacing = 1.f;  // multiple of the font's line height
};

class TextLayout {
  public:
    struct Placed {
        glm::vec2 min, max;      // quad in box units
        glm::vec2 uvMin, uvMax;  // atlas texels (v down)
    };

    // Lays text out in box (its local units); false when the font is missing.
    bool Build(std::string_view text, const TextStyle& style, const Rect& box);

    const std::vector<Placed>& glyphs() const { return glyphs_; }
    // Width of the widest line and height of all lines.
    glm::vec2 size() const { return size_; }
    int lineCount() const { return lineCount_; }

    // Adds the glyph quads; with an outline width (box units) a rim of outlineColor first,
    // whose alpha follows color's.
    void AddTo(UiMesh& mesh, const glm::mat3& toScreen, const glm::vec4& color,
               const glm::vec4& outlineColor, float outlineWidth, float fontSize) const;

  private:
    struct Line {
        size_t begin, end;  // in codepoints_
        float width;
    };
    void BreakLines(Font& font, float scale, float maxWidth, bool wrap);
    void AddQuads(UiMesh& mesh, const glm::mat3& toScreen, const glm::vec4& color, float grow,
                  float fontSize) const;

    std::vector<char32_t> codepoints_;
    std::vector<Line> lines_;
    std::vector<Placed> glyphs_;
    glm::vec2 size_{0.f};
    int lineCount_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace eng
