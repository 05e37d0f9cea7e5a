/*
 * Keeps a label's glyph layout and rebuilds it only on demand. Setters just store values; layout,
 * shownFontSize and Populate call Relayout first, which compares the current inputs with those of
 * the last build.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/UiMesh.h"

namespace eng {

namespace {
// A style field not compared here could change without causing a rebuild.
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
    if (!dirty_ && builtStyle_ == style_ && builtRect_ == r && builtBestFit_ == bestFit_) return;
    // Shrinking works on a copy, so style_ keeps the requested size and the text can grow back
    // when the rectangle does.
    TextStyle shown = style_;
    layout_.Build(text_, shown, r);
    // Shrink until it fits; wrapped lines may break differently once smaller, so look again.
    for (int tries = 0; bestFit_ && tries < 6; ++tries) {
        const glm::vec2 size = layout_.size();
        if (size.x <= r.size.x && size.y <= r.size.y) break;
        const float fit = std::min(size.x > 0.f ? r.size.x / size.x : 1.f,
                                   size.y > 0.f ? r.size.y / size.y : 1.f);
        // A 300 wide text in a 200 wide rectangle goes from size 48 to 32. The cap of 0.97 makes
        // every try shrink noticeably; after six the last layout stays, fitting or not.
        shown.fontSize *= std::clamp(fit, 0.1f, 0.97f);
        layout_.Build(text_, shown, r);
    }
    shownFontSize_ = shown.fontSize;
    builtStyle_ = style_;
    builtRect_ = r;
    builtBestFit_ = bestFit_;
    dirty_ = false;
}

float Text::shownFontSize() {
    Relayout();
    return shownFontSize_;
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
    // The rim takes the state tint too, so it fades along with the letters.
    glm::vec4 rim = outlineColor_ * stateTint();
    layout_.AddTo(mesh, toScreen, drawColor(), rim, outlineWidth_, shownFontSize_);
}

}  // namespace eng
