#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

#include "engine/ui/UiMesh.h"

namespace eng {

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    constexpr char32_t kReplacement = 0xFFFD;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t cp = 0;
        if (lead < 0x80)
            length = 1, cp = lead;
        else if ((lead >> 5) == 0x6)
            length = 2, cp = lead & 0x1F;
        else if ((lead >> 4) == 0xE)
            length = 3, cp = lead & 0x0F;
        else if ((lead >> 3) == 0x1E)
            length = 4, cp = lead & 0x07;
        bool ok = length > 0 && i + length <= text.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next >> 6) == 0x2;
            cp = cp << 6 | (next & 0x3F);
        }
        out.push_back(ok ? cp : kReplacement);
        i += ok ? length : 1;
    }
}

void TextLayout::BreakLines(Font& font, float scale, float maxWidth, bool wrap) {
    lines_.clear();
    size_t begin = 0;
    float width = 0.f;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.f;
    for (size_t i = 0; i < codepoints_.size(); ++i) {
        const char32_t c = codepoints_[i];
        if (c == U'\n') {
            lines_.push_back({begin, i, width});
            begin = i + 1;
            width = 0.f;
            lastSpace = SIZE_MAX;
            continue;
        }
        float advance = font.GlyphFor(c).advance * scale;
        if (i > begin) advance += font.Kerning(codepoints_[i - 1], c) * scale;
        if (c == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        if (wrap && c != U' ' && width + advance > maxWidth && lastSpace != SIZE_MAX) {
            // Break at the last space; the word in progress starts the next line.
            lines_.push_back({begin, lastSpace, widthAtSpace});
            begin = lastSpace + 1;
            lastSpace = SIZE_MAX;
            width = 0.f;
            for (size_t k = begin; k < i; ++k)
                width += font.GlyphFor(codepoints_[k]).advance * scale;
            advance = font.GlyphFor(c).advance * scale;
        }
        width += advance;
    }
    lines_.push_back({begin, codepoints_.size(), width});
}

bool TextLayout::Build(std::string_view text, const TextStyle& style, const Rect& box) {
    glyphs_.clear();
    size_ = {0.f, 0.f};
    lineCount_ = 0;
    Font* font = Font::Get(style.bold ? Font::Style::Bold : Font::Style::Regular);
    if (!font) return false;
    DecodeUtf8(text, codepoints_);
    const float scale = style.fontSize / Font::kBakeSize;
    BreakLines(*font, scale, box.size.x, style.wrap);

    const float lineHeight = font->lineHeight() * scale * style.lineSpacing;
    const float ascent = font->ascent() * scale;
    const float descent = -font->descent() * scale;
    lineCount_ = static_cast<int>(lines_.size());
    const float blockHeight = lineHeight * static_cast<float>(lineCount_ - 1) + ascent + descent;
    float widest = 0.f;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    size_ = {widest, blockHeight};

    const int column = static_cast<int>(style.alignment) % 3;
    const int row = static_cast<int>(style.alignment) / 3;
    const float top = row == 0   ? box.max().y
                      : row == 1 ? box.center().y + blockHeight * 0.5f
                                 : box.min.y + blockHeight;
    float baseline = top - ascent;
    for (const Line& line : lines_) {
        float pen = column == 0   ? box.min.x
                    : column == 1 ? box.center().x - line.width * 0.5f
                                  : box.max().x - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = codepoints_[i];
            if (i > line.begin) pen += font->Kerning(codepoints_[i - 1], c) * scale;
            const Font::Glyph& g = font->GlyphFor(c);
            if (g.visible) {
                const glm::vec2 origin{pen, baseline};
                glyphs_.push_back(
                    {origin + g.min * scale, origin + g.max * scale, g.uvMin, g.uvMax});
            }
            pen += g.advance * scale;
        }
        baseline -= lineHeight;
    }
    return true;
}

namespace {

// The text program (UiRenderer) smooths over max(fwidth(d) / 2, kMinSmoothing) around its edge.
constexpr float kMinSmoothing = 0.004f;
// The steepest the sampled field climbs per texel along u or v, in levels of 255: the distance
// to the outline changes by at most a texel per texel, plus a level lost to the bake's rounding.
constexpr float kLevelsPerTexel = static_cast<float>(Font::kOnEdge) / Font::kPadding + 1.f;
// Levels a filtered sample may stray from the exact blend of its texels.
constexpr float kFilterLevels = 1.f;

// Bake pixels every glyph quad can lose on each side and still hold each pixel the text program
// leaves non-transparent at this edge (field value). Such a pixel samples more than edge - w, so
// one of the texels it blends, a texel or less away, is that close to the glyph's ink; the ink
// sits kPadding texels in from the quad's sides.
float QuadInset(const glm::mat3& toScreen, float fontSize, float edge) {
#ifdef __EMSCRIPTEN__
    // The browser's WebGL samples the field of a cut quad differently across the whole glyph (up
    // to 42 levels, and an edge pixel lost), so its quads stay whole.
    return 0.f;
#endif
    const glm::mat2 texelToScreen = glm::mat2(toScreen) * (fontSize / Font::kBakeSize);
    if (glm::determinant(texelToScreen) == 0.f) return 0.f;
    const glm::mat2 screenToTexel = glm::inverse(texelToScreen);
    // |du/dx| + |dv/dx| + |du/dy| + |dv/dy|: how far a pixel step moves in the atlas.
    const float texelsPerPixel = std::abs(screenToTexel[0][0]) + std::abs(screenToTexel[0][1]) +
                                 std::abs(screenToTexel[1][0]) + std::abs(screenToTexel[1][1]);
    const float fwidth = (kLevelsPerTexel * texelsPerPixel + 2.f * kFilterLevels) / 255.f;
    const float smoothing = std::max(fwidth * 0.5f, kMinSmoothing);
    const float threshold = 255.f * (edge - smoothing) - kFilterLevels;
    const float reach = (static_cast<float>(Font::kOnEdge) - threshold) /
                        (static_cast<float>(Font::kOnEdge) / Font::kPadding);
    return std::clamp(static_cast<float>(Font::kPadding) - reach - 1.f, 0.f,
                      static_cast<float>(Font::kPadding));
}

}  // namespace

void TextLayout::AddTo(UiMesh& mesh, const glm::mat3& toScreen, const glm::vec4& color,
                       const glm::vec4& outlineColor, float outlineWidth, float fontSize) const {
    if (glyphs_.empty() || color.a <= 0.f) return;
    if (outlineWidth > 0.f && outlineColor.a > 0.f && fontSize > 0.f) {
        // The field spans kPadding bake pixels each side of the edge, over half its range.
        const float bakePixels = outlineWidth * Font::kBakeSize / fontSize;
        const float grow = std::min(bakePixels, Font::kPadding - 1.f) * 0.5f / Font::kPadding;
        AddQuads(mesh, toScreen, {glm::vec3(outlineColor), outlineColor.a * color.a}, grow,
                 fontSize);
    }
    AddQuads(mesh, toScreen, color, 0.f, fontSize);
}

void TextLayout::AddQuads(UiMesh& mesh, const glm::mat3& toScreen, const glm::vec4& color,
                          float grow, float fontSize) const {
    // Most of a glyph's field is too far from the ink to show; the software rasteriser pays for
    // every pixel of a quad, so the quads are cut to what can show.
    const float inset = QuadInset(toScreen, fontSize, 0.5f - grow);
    const glm::vec2 boxInset{inset * fontSize / Font::kBakeSize};
    const glm::vec2 uvInset{inset / Font::kAtlasSize};
    UiShape shape;
    shape.toScreen = toScreen;
    shape.shade = UiShade::Text;
    shape.cornerRadius = grow;
    shape.color = PackColor(color);
    mesh.Begin(shape);
    for (const Placed& g : glyphs_) {
        const glm::vec2 min = g.min + boxInset, max = g.max - boxInset;
        const glm::vec2 uvMin = g.uvMin + uvInset, uvMax = g.uvMax - uvInset;
        const uint32_t a = mesh.Vertex(min, {uvMin.x, uvMax.y});
        const uint32_t b = mesh.Vertex({max.x, min.y}, uvMax);
        const uint32_t c = mesh.Vertex(max, {uvMax.x, uvMin.y});
        const uint32_t d = mesh.Vertex({min.x, max.y}, uvMin);
        mesh.Quad(a, b, c, d);
    }
}

}  // namespace eng
