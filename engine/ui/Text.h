#pragma once
// A label on the canvas: UTF-8 text in DejaVu Sans, laid out inside its rectangle. The layout
// is kept and redone only when the text, style or rectangle changes.
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Text : public Graphic {
  public:
    Text() { raycastTarget_ = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // Em size in canvas units.
    float fontSize() const { return style_.fontSize; }
    void SetFontSize(float size) { style_.fontSize = size; }
    TextAlignment alignment() const { return style_.alignment; }
    void SetAlignment(TextAlignment alignment) { style_.alignment = alignment; }
    // Breaks lines at spaces to fit the rectangle's width (off: lines may run past it).
    bool wrap() const { return style_.wrap; }
    void SetWrap(bool wrap) { style_.wrap = wrap; }
    bool bold() const { return style_.bold; }
    void SetBold(bool bold) { style_.bold = bold; }
    void SetLineSpacing(float spacing) { style_.lineSpacing = spacing; }
    // A rim of that colour and width (canvas units, up to about a sixth of the font size)
    // around every glyph, so labels read over busy 3D scenes. Width 0: none.
    void SetOutline(const glm::vec4& color, float width);
    const glm::vec4& outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    const TextStyle& style() const { return style_; }
    // Shrinks the font (never grows it) until the text fits the rectangle: numbers that
    // grow, long names.
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool on) { bestFit_ = on; }
    // The font size the text is drawn at (below fontSize() when best fit shrank it).
    float shownFontSize();

    // Size the text takes up in canvas units (widest line, all lines).
    glm::vec2 preferredSize();
    // The current layout (glyph quads in the rectangle's local units).
    const TextLayout& layout();

    void Populate(UiMesh& mesh, const glm::mat3& toScreen) override;

  private:
    void Relayout();

    std::string text_;
    TextStyle style_;
    TextLayout layout_;
    // What the layout was built from.
    TextStyle builtStyle_;
    Rect builtRect_;
    bool dirty_ = true;
    bool bestFit_ = false;
    bool builtBestFit_ = false;
    float shownFontSize_ = 0.f;
    glm::vec4 outlineColor_{0.f, 0.f, 0.f, 1.f};
    float outlineWidth_ = 0.f;
};

}  // namespace eng
