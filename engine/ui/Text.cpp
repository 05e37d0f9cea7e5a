#include "engine/ui/Text.h"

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

void Text::Populate(UiMesh& mesh, const glm::mat3& toScreen) {
    Relayout();
    if (layout_.glyphs().empty()) return;
    const glm::vec4 color = drawColor();
    if (color.a <= 0.f) return;
    UiShape shape;
    shape.toScreen = toScreen;
    shape.shade = UiShade::Text;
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
