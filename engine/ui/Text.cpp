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

void Text::SetOutline(const glm::vec4& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width < 0.f ? 0.f : width;
}

void Text::Populate(UiMesh& mesh, const glm::mat3& toScreen) {
    Relayout();
    glm::vec4 rim = outlineColor_ * stateTint();
    layout_.AddTo(mesh, toScreen, drawColor(), rim, outlineWidth_, style_.fontSize);
}

}  // namespace eng
