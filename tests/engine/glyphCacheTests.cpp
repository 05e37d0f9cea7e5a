// The glyph cache file: what it keeps comes back the same, a file of another font or a damaged
// one is never used, and the fonts keep their caches in the folder they are given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphCache.h"
#include "tests/common/TestFolder.h"

namespace {

using eng::GlyphCache;

// Runs a cache of two glyphs through Serialize and Parse in memory, then runs the fonts against
// cache files in a folder on disk. A sound text must come back field by field, while a damaged
// copy of the same text must leave an empty cache that reports a change. The folder tests share
// the fonts' static state: they call UseCacheFolder, SaveCaches and DrainWrites in that order, and
// only then read the file back, under a key computed from the font's bytes and bake constants.
constexpr uint64_t kKey = 0x1234abcd5678ef00ull;

// The values number width times height, 3 * 2 = 6 for 'A' and 1 * 1 = 1 for the other. The
// negative offsets of 'A' show whether signs survive the file. The damage cases patch this text at
// fixed offsets, so changing the first glyph here moves what they hit.
GlyphCache TwoGlyphs() {
    GlyphCache cache;
    cache.Add(U'A', {3, 2, -1, -40, {1, 2, 3, 4, 5, 6}});
    cache.Add(U'é', {1, 1, 5, 7, {200}});
    return cache;
}

TEST(GlyphCacheFile, KeepsItsFieldsThroughTheFile) {
    const std::string text = TwoGlyphs().Serialize(kKey);
    EXPECT_EQ(TwoGlyphs().Serialize(kKey), text) << "the same fields give the same file";
    GlyphCache read;
    ASSERT_TRUE(read.Parse(text, kKey));
    // A cache just read equals its file, so it must not ask to be written again.
    EXPECT_FALSE(read.changed());
    ASSERT_EQ(read.size(), 2u);
    const GlyphCache::Field* a = read.Find(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 3);
    EXPECT_EQ(a->height, 2);
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, -40);
    EXPECT_EQ(a->values, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(read.Find(U'é')->values, std::vector<unsigned char>{200});
    EXPECT_EQ(read.Find(U'B'), nullptr);
}

TEST(GlyphCacheFile, TheKeyFollowsTheFontAndTheBakeSettings) {
    const uint64_t key = GlyphCache::KeyFor("font bytes", 48.f, 8, 128);
    EXPECT_EQ(GlyphCache::KeyFor("font bytes", 48.f, 8, 128), key);
    // One argument differs at a time, so an input left out of the key shows up as an equal key.
    // The last one only adds a trailing space, which changes the length and not the bytes before
    // it.
    for (const uint64_t other : {GlyphCache::KeyFor("font byteS", 48.f, 8, 128),
                                 GlyphCache::KeyFor("font bytes", 49.f, 8, 128),
                                 GlyphCache::KeyFor("font bytes", 48.f, 7, 128),
                                 GlyphCache::KeyFor("font bytes", 48.f, 8, 127),
                                 GlyphCache::KeyFor("font bytes ", 48.f, 8, 128)})
        EXPECT_NE(other, key);
}

// The damage is a plain function pointer, so the lambdas below must not capture anything. It takes
// the text by value and returns the changed copy.
struct DamageCase {
    const char* name;
    std::string (*damage)(std::string);
};

class GlyphCacheDamage : public ::testing::TestWithParam<DamageCase> {};

// Offsets into the file of TwoGlyphs: magic (16), key (8), count (4), then 'A' at 28: its
// codepoint (4), width, height, x and y offsets (2 each) and 6 values.
constexpr size_t kFirstWidth = 32;

TEST_P(GlyphCacheDamage, IsNotUsedAndCountsAsChanged) {
    const std::string text = GetParam().damage(TwoGlyphs().Serialize(kKey));
    // Starts with two glyphs on purpose: a size of 0 afterwards proves that a failed Parse clears
    // what the cache held, which an empty one could not show.
    GlyphCache read = TwoGlyphs();
    EXPECT_FALSE(read.Parse(text, kKey));
    EXPECT_EQ(read.size(), 0u) << "nothing of it is kept";
    EXPECT_TRUE(read.changed()) << "so it is written anew";
}

INSTANTIATE_TEST_SUITE_P(
    Files, GlyphCacheDamage,
    ::testing::Values(
        DamageCase{"empty", [](std::string) { return std::string(); }},
        DamageCase{"otherMagic",
                   [](std::string t) {
                       t[0] = 'X';
                       return t;
                   }},
        DamageCase{"otherKey",
                   [](std::string t) {
                       // Byte 16 is the first of the key. Flipping a bit changes it whatever its
                       // value, while Parse is still asked for kKey.
                       t[16] ^= 1;
                       return t;
                   }},
        DamageCase{"cutInAHeader", [](std::string t) { return t.substr(0, kFirstWidth + 1); }},
        DamageCase{"cutInTheValues", [](std::string t) { return t.substr(0, t.size() - 1); }},
        DamageCase{"bytesAfterTheEnd", [](std::string t) { return t + '\0'; }},
        DamageCase{"moreGlyphsCounted",
                   [](std::string t) {
                       // The count says 3 but the bytes hold two glyphs, so a third entry would be
                       // read past the end.
                       t[24] = 3;
                       return t;
                   }},
        DamageCase{"zeroWidth",
                   [](std::string t) {
                       // The width is stored low byte first and its high byte is already 0, so
                       // clearing this one turns 3 into 0.
                       t[kFirstWidth] = 0;
                       return t;
                   }},
        DamageCase{"hugeField",
                   [](std::string t) {
                       // Sets the high byte and leaves the low one at 3: 0x7f03 = 32515 wide, far
                       // more values than the text holds.
                       t[kFirstWidth + 1] = 0x7f;  // 32 k wide
                       return t;
                   }},
        DamageCase{"sameGlyphTwice",
                   [](std::string t) {
                       // The second entry (after 'A''s 12 header bytes and 6 values) named 'A'.
                       const size_t second = 28 + 12 + 6;
                       // With the offset at 46, this overwrites the four codepoint bytes, low byte
                       // first. The rest of the entry stays valid, so only the repeated glyph can
                       // be the reason for refusing it.
                       t[second] = 'A';
                       t[second + 1] = t[second + 2] = t[second + 3] = 0;
                       return t;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The fonts' caches in a folder: written once glyphs are made, read back on the next use of
// the folder, and a damaged one is replaced by a sound one.
class FontCacheFolder : public ::testing::Test {
  protected:
    // Clears before creating, since a run that was cut short may have left files that would count
    // as a cache.
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // The order matters: the fonts let go of the folder first, then pending writes finish, and
    // only then is it deleted. Otherwise a late write could meet a folder that is gone, or the
    // next test could start with this one still in use.
    void TearDown() override {
        eng::Font::UseCacheFolder({});
        eng::Files::DrainWrites();
        std::filesystem::remove_all(folder);
    }
    // Must use the same bytes and constants as the fonts do, or Parse refuses the saved file. The
    // font has to be installed at this path, as the result of ReadAll is dereferenced directly.
    static uint64_t RegularKey() {
        const std::string font =
            *eng::Files::ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        return GlyphCache::KeyFor(font, eng::Font::kBakeSize, eng::Font::kPadding,
                                  eng::Font::kOnEdge);
    }
    // A missing file is read as empty text, which Parse refuses. The caller then gets an empty
    // cache with changed() true, and its own checks fail instead of this helper.
    GlyphCache Saved(const char* name) const {
        GlyphCache cache;
        const auto text = eng::Files::ReadAll(folder / name);
        cache.Parse(text.value_or(""), RegularKey());
        return cache;
    }
    std::filesystem::path folder = TestFolder("glyph-cache");
};

TEST_F(FontCacheFolder, KeepsTheGlyphsMadeAndReplacesADamagedFile) {
    eng::Font* font = eng::Font::Get();
    ASSERT_NE(font, nullptr);
    const auto path = folder / "glyphs-regular.cache";
    ASSERT_TRUE(eng::Files::WriteAtomic(path, "not a cache"));
    // Has to exist before UseCacheFolder, which reads the file and logs the warning.
    eng::LogCapture log;
    eng::Font::UseCacheFolder(folder);
    EXPECT_TRUE(log.Contains("glyphs-regular.cache does not match the font or is damaged"));
    const eng::Font::Glyph& q = font->GlyphFor(U'Q');
    ASSERT_TRUE(q.visible);
    eng::Font::SaveCaches();
    eng::Files::DrainWrites();
    const GlyphCache saved = Saved("glyphs-regular.cache");
    ASSERT_NE(saved.Find(U'Q'), nullptr) << "the damaged file was written anew";
    // A refused file would leave this true, so false means the new file was parsed whole.
    EXPECT_FALSE(saved.changed());
    const GlyphCache::Field& field = *saved.Find(U'Q');
    // The field's size in the file must equal the glyph's laid out box, which ties the saved data
    // to what is drawn.
    EXPECT_EQ(static_cast<float>(field.width), q.max.x - q.min.x);
    EXPECT_EQ(static_cast<float>(field.height), q.max.y - q.min.y);
    EXPECT_EQ(static_cast<float>(field.xOffset), q.min.x);
}

TEST_F(FontCacheFolder, AFolderWithACacheGetsNothingMadeAhead) {
    ASSERT_NE(eng::Font::Get(), nullptr);
    GlyphCache one;
    // A made-up 2 by 1 field is enough: the file only has to be sound and carry the right key.
    one.Add(U'Q', GlyphCache::Field{2, 1, 0, -1, {10, 20}});
    ASSERT_TRUE(
        eng::Files::WriteAtomic(folder / "glyphs-regular.cache", one.Serialize(RegularKey())));
    // Comes before UseCacheFolder, and after the file is in place, since that file is what should
    // stop the making ahead.
    eng::Font::PrepareInBackground(folder);
    eng::Font::UseCacheFolder(folder);
    eng::Font::SaveCaches();
    eng::Files::DrainWrites();
    const GlyphCache saved = Saved("glyphs-regular.cache");
    EXPECT_NE(saved.Find(U'Q'), nullptr);
    // Characters no text of these tests shows: only a making ahead would add them.
    EXPECT_EQ(saved.Find(U'~'), nullptr);
    EXPECT_EQ(saved.Find(U'{'), nullptr);
}

TEST_F(FontCacheFolder, AFolderWithoutACacheGetsThePrintableGlyphsMadeAhead) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no threads: nothing is made ahead there";
#endif
    eng::Font* font = eng::Font::Get();
    ASSERT_NE(font, nullptr);
    eng::Font::PrepareInBackground(folder);
    eng::Font::UseCacheFolder(folder);
    // Laid out from a field made here or ahead: the same either way.
    const eng::Font::Glyph& tilde = font->GlyphFor(U'~');
    eng::Font::SaveCaches();
    eng::Files::DrainWrites();
    const GlyphCache saved = Saved("glyphs-regular.cache");
    // Samples from both ends and the middle of the printable range, '!' being its first drawn
    // character and '~' its last.
    for (char32_t c : {U'!', U'0', U'K', U'm', U'{', U'~'})
        EXPECT_NE(saved.Find(c), nullptr) << static_cast<uint32_t>(c);
    EXPECT_EQ(saved.Find(U' '), nullptr) << "a space has nothing to draw";
    EXPECT_EQ(saved.Find(U'\u00e9'), nullptr) << "only what the first pages need is made ahead";
    const GlyphCache::Field& field = *saved.Find(U'~');
    EXPECT_EQ(static_cast<float>(field.width), tilde.max.x - tilde.min.x);
    // The signs are opposite: the field counts its offset downwards and the glyph box upwards. A
    // yOffset of -40 means a top edge at 40.
    EXPECT_EQ(static_cast<float>(field.yOffset), -tilde.max.y);
}

}  // namespace
