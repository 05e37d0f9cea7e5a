/*
 * Loads the two DejaVu styles and bakes their glyphs as distance fields into one shared atlas. Get
 * loads a style once; GlyphFor returns a finished glyph or has Bake make one, which takes the
 * field from FieldFor and copies it into a free atlas cell. FieldFor looks in cache_ first, then
 * in the fields made by PrepareInBackground, and computes the field itself last. The cache file
 * keeps fields between runs: ReadCache fills cache_ from it and SaveCache writes it back when
 * something changed.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Background.h"
#include "engine/render/Texture.h"

namespace eng {

struct FontInfo {
    stbtt_fontinfo stb;
};

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Shelf packer over the shared atlas.
struct AtlasState {
    std::unique_ptr<Texture> texture;
    int x = 1, y = 1, rowHeight = 0;
    bool fullWarned = false;

    // Top-left of a free w x h cell, or false when the atlas is full.
    bool Reserve(int w, int h, int& outX, int& outY) {
        // One pixel stays free between cells, so neighbours do not touch: after a 20 wide cell at
        // x 1 the next starts at 22. A cell that would cross the right edge starts a new row below
        // the tallest cell of this one.
        if (x + w + 1 > Font::kAtlasSize) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        if (y + h + 1 > Font::kAtlasSize) return false;
        outX = x;
        outY = y;
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
        return true;
    }
};

double& BakeSeconds() {
    static double seconds = 0.0;
    return seconds;
}

std::filesystem::path& CacheFolder() {
    static std::filesystem::path folder;
    return folder;
}

constexpr char32_t kFirstPrintable = U' ';
constexpr char32_t kLastPrintable = U'~';

// The glyph's distance field; none for a glyph with nothing to draw. Any thread.
std::optional<GlyphCache::Field> MakeField(const stbtt_fontinfo& font, float scale,
                                           char32_t codepoint) {
    GlyphCache::Field f;
    // kOnEdge / kPadding is the loss per pixel, so the value falls from kOnEdge on the outline to
    // 0 at kPadding pixels outside it.
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&font, scale, static_cast<int>(codepoint), Font::kPadding,
                              Font::kOnEdge, static_cast<float>(Font::kOnEdge) / Font::kPadding,
                              &f.width, &f.height, &f.xOffset, &f.yOffset);
    if (!sdf) return std::nullopt;
    f.values.assign(sdf, sdf + static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    stbtt_FreeSDF(sdf, nullptr);
    return f;
}

std::array<std::unique_ptr<Font>, 2>& Fonts() {
    static std::array<std::unique_ptr<Font>, 2> fonts;
    return fonts;
}

// A cache is a few hundred kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxCacheBytes = std::uintmax_t{32} << 20;

AtlasState& State() {
    static AtlasState state;
    if (!state.texture)
        state.texture = std::make_unique<Texture>(Font::kAtlasSize, Font::kAtlasSize, nullptr,
                                                  TextureOptions{.alphaOnly = true});
    return state;
}

}  // namespace

Font::~Font() = default;

Font* Font::Get(Style style) {
    static std::array<bool, 2> tried{};
    const size_t i = style == Style::Bold ? 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a missing file is tried and logged once and later calls just
        // return null.
        tried[i] = true;
        auto font = std::unique_ptr<Font>(new Font());
        font->cacheName_ = i ? "glyphs-bold.cache" : "glyphs-regular.cache";
        const std::string path =
            std::string(kFontFolder) + (i ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        if (font->Load(path)) {
            if (!CacheFolder().empty()) font->ReadCache(CacheFolder());
            Fonts()[i] = std::move(font);
        } else {
            LogWarning("font: cannot load " + path + "; texts stay empty");
        }
    }
    return Fonts()[i].get();
}

void Font::UseCacheFolder(const std::filesystem::path& folder) {
    CacheFolder() = folder;
    for (auto& font : Fonts()) {
        if (!font) continue;
        if (folder.empty())
            font->cachePath_.clear();
        else
            font->ReadCache(folder);
    }
}

void Font::SaveCaches() {
    for (const auto& font : Fonts())
        if (font) font->SaveCache();
}

void Font::PrepareInBackground(const std::filesystem::path& folder) {
#ifndef __EMSCRIPTEN__  // no threads there: made ahead, the fields would only add to the wait
    for (const Style style : {Style::Regular, Style::Bold}) {
        const Font* font = Get(style);
        // Skipped while a job's result is still to be taken, or when a file from an earlier run
        // can be read instead.
        if (!font || font->prepared_.valid() || std::filesystem::exists(folder / font->cacheName_))
            continue;
        // The job reads the font through a plain pointer, so info_ and data_ must stay unchanged
        // until it ends. It fills a cache of its own and does not touch cache_; TakePrepared
        // merges the result on the caller's thread.
        font->prepared_ = Background::Start([info = &font->info_->stb, scale = font->scale_] {
            GlyphCache made;
            // Space to tilde, 95 characters; those with nothing to draw are left out.
            for (char32_t c = kFirstPrintable; c <= kLastPrintable; ++c)
                if (auto field = MakeField(*info, scale, c)) made.Add(c, std::move(*field));
            return made;
        });
    }
#else
    (void)folder;
#endif
}

void Font::TakePrepared(bool wait) const {
    if (!prepared_.valid()) return;
    if (!wait && prepared_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() empties the future, so the merge happens once.
    cache_.Merge(prepared_.get());
}

void Font::ReadCache(const std::filesystem::path& folder) {
    // Set even when the file cannot be read, so SaveCache knows where to write.
    cachePath_ = folder / cacheName_;
    const Files::ReadResult read = Files::Read(cachePath_, kMaxCacheBytes);
    GlyphCache fromFile;
    if (!read.ok()) return;  // none yet: written once glyphs are made
    if (!fromFile.Parse(read.text, cacheKey_)) {
        Log("font: the glyph cache " + cachePath_.filename().string() +
            " does not match the font or is damaged; its glyphs are made anew");
        // Makes SaveCache replace the file even if no new glyph is made.
        cache_.MarkChanged();
        return;
    }
    // Fields made before the folder was known stay, beside the file's.
    fromFile.Merge(std::move(cache_));
    cache_ = std::move(fromFile);
}

void Font::SaveCache() const {
    // Waits for a running job so that its fields reach the file; this can block the caller.
    TakePrepared(true);
    if (cachePath_.empty() || !cache_.changed()) return;
    Files::WriteInBackground(cachePath_, cache_.Serialize(cacheKey_));
    cache_.MarkSaved();
}

Texture& Font::Atlas() { return *State().texture; }

bool Font::Load(const std::string& path) {
    const auto bytes = Files::ReadAll(path);
    if (!bytes) return false;
    // stb keeps a pointer into these bytes, so data_ must live and stay unchanged as long as info_
    // is used.
    data_.assign(bytes->begin(), bytes->end());
    info_ = std::make_unique<FontInfo>();
    if (!stbtt_InitFont(&info_->stb, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        return false;
    // From font units to baked pixels. With 2048 units to the em and a bake size of 64, the scale
    // would be 0.03125 and 1024 units become 32 pixels.
    scale_ = stbtt_ScaleForMappingEmToPixels(&info_->stb, kBakeSize);
    // Made from the font's bytes and the bake settings, so that a cache file made with others does
    // not match.
    cacheKey_ = GlyphCache::KeyFor(*bytes, kBakeSize, kPadding, kOnEdge);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->stb, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale_;
    descent_ = static_cast<float>(descent) * scale_;
    lineGap_ = static_cast<float>(gap) * scale_;
    return true;
}

double Font::bakeSeconds() { return BakeSeconds(); }

const Font::Glyph& Font::GlyphFor(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    // Blank results are kept too, so a space, or a character that found no room in the atlas, is
    // not baked again. Only this path is timed.
    if (it == glyphs_.end()) {
        const auto start = std::chrono::steady_clock::now();
        it = glyphs_.emplace(codepoint, Bake(codepoint)).first;
        BakeSeconds() +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return it->second;
}

Font::Glyph Font::Bake(char32_t codepoint) {
    Glyph g;
    const int cp = static_cast<int>(codepoint);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->stb, cp, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;

    const GlyphCache::Field* field = FieldFor(cp);
    if (!field) return g;  // nothing to draw (a space)
    const int w = field->width, h = field->height, xoff = field->xOffset, yoff = field->yOffset;
    const unsigned char* sdf = field->values.data();
    AtlasState& atlas = State();
    int ax = 0, ay = 0;
    if (atlas.Reserve(w, h, ax, ay)) {
        atlas.texture->UpdateRegion(ax, ay, w, h, sdf);
        // stb's offsets run from the pen to the bitmap's top-left with y down.
        g.min = {static_cast<float>(xoff), static_cast<float>(-yoff - h)};
        // With yoff -30 and h 40, min.y is -10 and max.y is 30: y runs up from the baseline.
        g.max = {static_cast<float>(xoff + w), static_cast<float>(-yoff)};
        g.uvMin = glm::vec2(ax, ay) / static_cast<float>(Font::kAtlasSize);
        g.uvMax = glm::vec2(ax + w, ay + h) / static_cast<float>(Font::kAtlasSize);
        g.visible = true;
    } else if (!atlas.fullWarned) {
        atlas.fullWarned = true;
        LogWarning("font: the glyph atlas is full; further new characters are not drawn");
    }
    return g;
}

const GlyphCache::Field* Font::FieldFor(int codepoint) {
    const auto key = static_cast<char32_t>(codepoint);
    if (const GlyphCache::Field* cached = cache_.Find(key)) return cached;
    // Not yet made ahead: made here rather than waited for.
    TakePrepared(false);
    if (const GlyphCache::Field* prepared = cache_.Find(key)) return prepared;
    std::optional<GlyphCache::Field> field = MakeField(info_->stb, scale_, key);
    if (!field) return nullptr;
    cache_.Add(key, std::move(*field));
    return cache_.Find(key);
}

float Font::Kerning(char32_t left, char32_t right) const {
    // stb answers in font units; the scale turns that into pixels at the bake size.
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->stb, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           scale_;
}

}  // namespace eng
