#pragma once
// DejaVu Sans (regular and bold, from fonts-dejavu-core) rasterised with stb_truetype into one
// shared atlas of signed-distance glyphs, so text stays crisp at every size and all text of a
// frame draws from one texture. Glyphs are baked on first use, so any Unicode character the
// font has can be shown. Works headless (the atlas is uploaded only when drawn).
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture;

class Font {
  public:
    enum class Style { Regular, Bold };

    // Glyph measures are in pixels of the bake size; multiply by fontSize / kBakeSize.
    struct Glyph {
        glm::vec2 min{0.f};  // quad corners relative to the pen on the baseline, y up
        glm::vec2 max{0.f};
        glm::vec2 uvMin{0.f};  // top-left texel of the glyph in the atlas
        glm::vec2 uvMax{0.f};
        float advance = 0.f;
        bool visible = false;  // false for spaces and glyphs that could not be baked
    };

    // Em size the glyphs are baked at, and the distance-field margin around each glyph.
    static constexpr float kBakeSize = 48.f;
    static constexpr int kPadding = 8;

    // The shared font of that style; null (with one warning) when the font file is missing.
    static Font* Get(Style style = Style::Regular);
    // The atlas all fonts bake into: the distance in the alpha channel, 0.5 on the outline.
    static Texture& Atlas();

    const Glyph& GlyphFor(char32_t codepoint);
    float Kerning(char32_t left, char32_t right) const;
    // Baseline to baseline, in bake-size pixels.
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

    ~Font();

  private:
    Font() = default;
    bool Load(const std::string& path);
    Glyph Bake(char32_t codepoint);

    std::vector<unsigned char> data_;
    std::unique_ptr<struct FontInfo> info_;
    float scale_ = 1.f;
    float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace eng
