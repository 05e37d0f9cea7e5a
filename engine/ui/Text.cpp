#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/UiMesh.h"

namespace eng {

namespace {
bool operator==(const TextStyle& a, const TextStyle& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.wrap == b.wrap &&
           a.bold == b.bold && a.lineSpacing == b.lineSpacing;
}
bool operator==(const Rect& a, const Rect& b) { return a.min == b.min && a.size == b.size; }
}  // namespace

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}

void Text::Relayout() {
    const Rect r = rectTransform().rect();
    if (!dirty_ && builtStyle_ == style_ && builtRect_ == r) return;
    layout_.Build(text_, style_, r);
    builtStyle_ = style_;
    builtRect_ = r;
    dirty_ = false;
}

const TextLayout& Text::layout() {
    Relayout();
    return layout_;
}

glm::vec2 Text::preferredSize() { return layout().size(); }

void Text::SetOutline(const glm::vec4& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width < 0.f ? 0.f : width;
}

void Text::Populate(UiMesh& mesh, const glm::mat3& toScreen) {
    Relayout();
    if (layout_.glyphs().empty()) return;
    const glm::vec4 color = drawColor();
    if (color.a <= 0.f) return;
    if (outlineWidth_ > 0.f && outlineColor_.a > 0.f && style_.fontSize > 0.f) {
        // The field spans kPadding bake pixels each side of the edge, over half its range.
        const float bakePixels = outlineWidth_ * Font::kBakeSize / style_.fontSize;
        const float grow = std::min(bakePixels, Font::kPadding - 1.f) * 0.5f / Font::kPadding;
        glm::vec4 rim = outlineColor_ * stateTint();
        rim.a *= color.a;
        AddGlyphs(mesh, toScreen, rim, grow);
    }
    AddGlyphs(mesh, toScreen, color, 0.f);
}

void Text::AddGlyphs(UiMesh& mesh, const glm::mat3& toScreen, const glm::vec4& color, float grow) {
    UiShape shape;
    shape.toScreen = toScreen;
    shape.shade = UiShade::Text;
    shape.cornerRadius = grow;
    shape.color = PackColor(color);
    mesh.Begin(shape);
    for (const TextLayout::Placed& g : layout_.glyphs()) {
        const uint32_t a = mesh.Vertex(g.min, {g.uvMin.x, g.uvMax.y});
        const uint32_t b = mesh.Vertex({g.max.x, g.min.y}, g.uvMax);
        const uint32_t c = mesh.Vertex(g.max, {g.uvMax.x, g.uvMin.y});
        const uint32_t d = mesh.Vertex({g.min.x, g.max.y}, g.uvMin);
        mesh.Quad(a, b, c, d);
    }
}

}  // namespace eng
