// The blob cache file: what it keeps comes back the same, and a file of another key or a
// damaged one is never used.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/io/BlobCache.h"

namespace {

using eng::BlobCache;

// Builds a small cache of two blobs, writes it to text under a file key and parses it back, to pin
// down what the round trip must keep and what a reader must refuse. The first tests follow one
// text through parsing, releasing, removing and adding, and check when the cache counts as
// changed. The key test compares keys made from lists of strings. The damage suite takes the same
// two-blob text, spoils one thing in it at a known offset and expects the parse to fail and leave
// the cache empty.
constexpr uint64_t kFileKey = 0x1234abcd5678ef00ull;

// Adds key 7 before key 3, yet the offsets used by the damage cases put blob 3 first: the file's
// order does not follow the order of adding.
BlobCache TwoBlobs() {
    BlobCache cache;
    cache.Add(7, {0x8740, "binary of seven"});
    // The length 3 is passed because the bytes begin with a zero; built from the literal alone the
    // string would be empty, and zero bytes would go untested.
    cache.Add(3, {1, std::string("\0\1\2", 3)});
    return cache;
}

TEST(BlobCacheFile, KeepsItsBlobsThroughTheFile) {
    const std::string text = TwoBlobs().Serialize(kFileKey);
    // Compares against a second cache built from scratch, so the text may depend on nothing but
    // the blobs and the key.
    EXPECT_EQ(TwoBlobs().Serialize(kFileKey), text) << "the same blobs give the same file";
    BlobCache read;
    ASSERT_TRUE(read.Parse(text, kFileKey));
    EXPECT_FALSE(read.changed());
    ASSERT_EQ(read.size(), 2u);
    ASSERT_NE(read.Find(7), nullptr);
    EXPECT_EQ(read.Find(7)->tag, 0x8740u);
    EXPECT_EQ(read.Find(7)->bytes, "binary of seven");
    EXPECT_EQ(read.Find(3)->bytes, std::string("\0\1\2", 3));
    EXPECT_EQ(read.Find(4), nullptr);
    read.Remove(7);
    EXPECT_TRUE(read.changed()) << "a blob forgotten must leave the file too";
    EXPECT_EQ(read.Find(7), nullptr);
}

// The icons a start takes from their file free their bytes; a save that adds one still writes
// them, taken from the file read at the start.
TEST(BlobCacheFile, ReleasedBlobsLeaveMemoryButNotTheFile) {
    const std::string text = TwoBlobs().Serialize(kFileKey);
    BlobCache read;
    ASSERT_TRUE(read.Parse(text, kFileKey));
    read.Release(7);
    EXPECT_EQ(read.Find(7), nullptr);
    EXPECT_TRUE(read.hasReleased());
    EXPECT_FALSE(read.changed()) << "the file still holds it";
    // The size still counts the released blob 7 beside blob 3, although Find no longer gives it.
    EXPECT_EQ(read.size(), 2u);
    read.Add(9, {2, "made since"});
    read.Release(9);
    ASSERT_NE(read.Find(9), nullptr) << "no file holds a blob made since: it stays";

    BlobCache saved;
    // The text read at the start is passed along because it is now the one source of blob 7's
    // bytes. The three blobs expected are 3 and 9 from memory and 7 from that text.
    ASSERT_TRUE(saved.Parse(read.Serialize(kFileKey, text), kFileKey));
    ASSERT_EQ(saved.size(), 3u);
    ASSERT_NE(saved.Find(7), nullptr);
    EXPECT_EQ(saved.Find(7)->tag, 0x8740u);
    EXPECT_EQ(saved.Find(7)->bytes, "binary of seven");
    EXPECT_EQ(saved.Find(9)->bytes, "made since");

    // With an unusable source text the released blob is dropped, but the result must still be a
    // file that parses, with blob 3 in it.
    ASSERT_TRUE(saved.Parse(read.Serialize(kFileKey, "a file since damaged"), kFileKey));
    EXPECT_EQ(saved.Find(7), nullptr) << "left out, to be made again";
    EXPECT_NE(saved.Find(3), nullptr);

    read.Remove(7);
    EXPECT_TRUE(read.changed());
    ASSERT_TRUE(saved.Parse(read.Serialize(kFileKey, text), kFileKey));
    EXPECT_EQ(saved.Find(7), nullptr) << "a released blob forgotten leaves the file";
    // Adding under key 3 replaces the blob that came from the file, so the Release that follows
    // must keep the new bytes: dropping them would lose the only copy.
    read.Add(3, {5, "drawn anew"});
    read.Release(3);
    EXPECT_NE(read.Find(3), nullptr) << "its bytes are no longer the file's";
}

TEST(BlobCacheFile, KeysFollowEveryPartAndWhereItEnds) {
    const uint64_t key = BlobCache::KeyOf({"Mesa", "llvmpipe", "ES 3.2 Mesa 22.3.6"});
    EXPECT_EQ(BlobCache::KeyOf({"Mesa", "llvmpipe", "ES 3.2 Mesa 22.3.6"}), key);
    // One part differs in each of the first three, down to a single trailing space. "Mesall",
    // "vmpipe" joins to the same letters as "Mesa", "llvmpipe", so the key must also depend on
    // where a part ends; the last two change the order and the number of parts.
    for (const uint64_t other : {BlobCache::KeyOf({"Mesa", "llvmpipe", "ES 3.2 Mesa 23.0"}),
                                 BlobCache::KeyOf({"Mesa", "softpipe", "ES 3.2 Mesa 22.3.6"}),
                                 BlobCache::KeyOf({"Mesa ", "llvmpipe", "ES 3.2 Mesa 22.3.6"}),
                                 BlobCache::KeyOf({"Mesall", "vmpipe", "ES 3.2 Mesa 22.3.6"}),
                                 BlobCache::KeyOf({"llvmpipe", "Mesa", "ES 3.2 Mesa 22.3.6"}),
                                 BlobCache::KeyOf({"Mesa", "llvmpipe"})})
        EXPECT_NE(other, key);
}

struct DamageCase {
    const char* name;
    std::function<std::string(std::string)> damage;
};

// Works on its own copy of the text. at() throws for an offset past the end, so a wrong offset
// fails the test instead of writing outside the string.
std::function<std::string(std::string)> SetByte(size_t at, char value) {
    return [at, value](std::string t) {
        t.at(at) = value;
        return t;
    };
}

std::function<std::string(std::string)> FlipBit(size_t at) {
    return [at](std::string t) {
        // An exclusive or changes the byte whatever it held, while a fixed value could happen to
        // equal the old one.
        t.at(at) ^= 0x10;
        return t;
    };
}

class BlobCacheDamage : public ::testing::TestWithParam<DamageCase> {};

// Offsets into the file of TwoBlobs: magic (15), file key (8), count (4), then blob 3 at 27:
// its key (8), tag (4), length (4), checksum (8) and 3 bytes, then blob 7.
constexpr size_t kFileKeyAt = 15;
// The cases treat the number as stored low byte first: a 3 here counts one blob more than the two
// present, and 0x7f three bytes further on makes the count huge.
constexpr size_t kCount = 23;
constexpr size_t kFirst = 27;
// The length follows the key and the tag: 27 + 8 + 4 = 39. The bytes start at 27 + 24 = 51, and
// the second blob at 51 + 3 = 54.
constexpr size_t kFirstLength = kFirst + 12;
constexpr size_t kFirstBytes = kFirst + 24;
constexpr size_t kSecond = kFirstBytes + 3;

TEST_P(BlobCacheDamage, IsNotUsedAndCountsAsChanged) {
    const std::string text = GetParam().damage(TwoBlobs().Serialize(kFileKey));
    // Starts out filled, so that a size of 0 afterwards shows the failed parse emptied it.
    BlobCache read = TwoBlobs();
    EXPECT_FALSE(read.Parse(text, kFileKey));
    EXPECT_EQ(read.size(), 0u) << "nothing of it is kept";
    EXPECT_TRUE(read.changed()) << "so it is written anew";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BlobCacheDamage,
    ::testing::Values(
        DamageCase{"empty", [](std::string) { return std::string(); }},
        DamageCase{"otherMagic", SetByte(0, 'X')}, DamageCase{"otherDriver", FlipBit(kFileKeyAt)},
        DamageCase{"cutInAHeader", [](std::string t) { return t.substr(0, kFirst + 9); }},
        DamageCase{"cutInABlob", [](std::string t) { return t.substr(0, t.size() - 1); }},
        DamageCase{"bytesAfterTheEnd", [](std::string t) { return t + '\0'; }},
        DamageCase{"moreBlobsCounted", SetByte(kCount, 3)},
        DamageCase{"countBeyondAnyCache", SetByte(kCount + 3, 0x7f)},
        DamageCase{"zeroLength", SetByte(kFirstLength, 0)},
        DamageCase{"hugeLength", SetByte(kFirstLength + 3, 0x7f)},
        DamageCase{"aBlobByteChanged", FlipBit(kFirstBytes + 1)},
        // In blob 7's first 8 bytes, which the checksum takes as one word.
        DamageCase{"aBlobWordChanged", FlipBit(kSecond + 24 + 2)},
        // The second blob keyed 3 like the first.
        DamageCase{"sameBlobTwice", SetByte(kSecond, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
