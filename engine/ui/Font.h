#pragma once
// DejaVu Sans (regular and bold, from fonts-dejavu-core) rasterised with stb_truetype into one
// shared atlas of signed-distance glyphs, so text stays crisp at every size and all text of a
// frame draws from one texture. Glyphs are baked on first use, so any Unicode character the
// font has can be shown. Works headless (the atlas is uploaded only when drawn). With a cache
// folder, the glyphs' distance fields are kept there between runs (see GlyphCache): the atlas
// is laid out the same either way.
#include <cstdint>
#include <filesystem>
#include <future>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/GlyphCache.h"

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

    // Em size the glyphs are baked at, the distance-field margin around each glyph (the field
    // falls by kOnEdge / kPadding per texel away from the outline), and its value on the outline.
    static constexpr float kBakeSize = 48.f;
    static constexpr int kPadding = 8;
    static constexpr unsigned char kOnEdge = 128;
    // Width and height of the shared atlas, in texels.
    static constexpr int kAtlasSize = 1024;

    // The shared font of that style; null (with one warning) when the font file is missing.
    static Font* Get(Style style = Style::Regular);
    // The atlas all fonts bake into: the distance in the alpha channel, 0.5 on the outline.
    static Texture& Atlas();
    // Keeps the glyph caches in folder ("glyphs-regular.cache", "glyphs-bold.cache"): read
    // now for fonts already loaded, else when they load. An empty folder: no cache files.
    static void UseCacheFolder(const std::filesystem::path& folder);
    // Writes (in the background) the caches that gained glyphs since they were read.
    static void SaveCaches();
    // For each font whose cache file folder lacks (a first start), makes the fields of the
    // printable ASCII characters, most of what the first pages show, on another thread; the
    // font takes them at the first field it needs once they are done, and makes what it needs
    // before then itself, so nothing waits for them. Call it before the window opens.
    static void PrepareInBackground(const std::filesystem::path& folder);

    const Glyph& GlyphFor(char32_t codepoint);
    // Seconds spent making glyphs in this process, all fonts together.
    static double bakeSeconds();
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
    // The glyph's field from the cache, made and added to it when missing; null for a glyph
    // with nothing to draw.
    const GlyphCache::Field* FieldFor(int codepoint);
    void ReadCache(const std::filesystem::path& folder);
    void SaveCache() const;
    // Adds the fields made in the background once they are done, or waits for them.
    void TakePrepared(bool wait) const;

    std::vector<unsigned char> data_;
    std::unique_ptr<struct FontInfo> info_;
    float scale_ = 1.f;
    float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::string cacheName_;
    std::filesystem::path cachePath_;  // empty: no cache file
    uint64_t cacheKey_ = 0;
    mutable GlyphCache cache_;
    // Last: it is waited for before the font data its thread reads goes.
    mutable std::future<GlyphCache> prepared_;
};

}  // namespace eng
