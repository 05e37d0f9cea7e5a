// The program cache file: what it keeps comes back the same, a file of another driver or a
// damaged one is never used, and shaders keep their linked programs in the folder they are
// given, load them in a later context and fall back to their sources when the driver refuses.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Window.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Shader.h"
#include "tests/common/TestFolder.h"

namespace {

using eng::ProgramCache;

constexpr uint64_t kDriver = 0x1234abcd5678ef00ull;

ProgramCache TwoPrograms() {
    ProgramCache cache;
    cache.Add(7, {0x8740, "binary of seven"});
    cache.Add(3, {1, std::string("\0\1\2", 3)});
    return cache;
}

TEST(ProgramCacheFile, KeepsItsBinariesThroughTheFile) {
    const std::string text = TwoPrograms().Serialize(kDriver);
    EXPECT_EQ(TwoPrograms().Serialize(kDriver), text) << "the same binaries give the same file";
    ProgramCache read;
    ASSERT_TRUE(read.Parse(text, kDriver));
    EXPECT_FALSE(read.changed());
    ASSERT_EQ(read.size(), 2u);
    ASSERT_NE(read.Find(7), nullptr);
    EXPECT_EQ(read.Find(7)->format, 0x8740u);
    EXPECT_EQ(read.Find(7)->bytes, "binary of seven");
    EXPECT_EQ(read.Find(3)->bytes, std::string("\0\1\2", 3));
    EXPECT_EQ(read.Find(4), nullptr);
    read.Remove(7);
    EXPECT_TRUE(read.changed()) << "a binary forgotten must leave the file too";
    EXPECT_EQ(read.Find(7), nullptr);
}

TEST(ProgramCacheFile, KeysFollowTheDriverAndTheSources) {
    const uint64_t driver = ProgramCache::DriverKey("Mesa", "llvmpipe", "ES 3.2 Mesa 22.3.6");
    EXPECT_EQ(ProgramCache::DriverKey("Mesa", "llvmpipe", "ES 3.2 Mesa 22.3.6"), driver);
    for (const uint64_t other : {ProgramCache::DriverKey("Mesa", "llvmpipe", "ES 3.2 Mesa 23.0"),
                                 ProgramCache::DriverKey("Mesa", "softpipe", "ES 3.2 Mesa 22.3.6"),
                                 ProgramCache::DriverKey("Mesa ", "llvmpipe", "ES 3.2 Mesa 22.3.6"),
                                 ProgramCache::DriverKey("Mesall", "vmpipe", "ES 3.2 Mesa 22.3.6")})
        EXPECT_NE(other, driver);
    const uint64_t source = ProgramCache::SourceKey("vertex", "fragment");
    EXPECT_EQ(ProgramCache::SourceKey("vertex", "fragment"), source);
    for (const uint64_t other :
         {ProgramCache::SourceKey("vertex ", "fragment"), ProgramCache::SourceKey("vertex", ""),
          ProgramCache::SourceKey("fragment", "vertex"),
          ProgramCache::SourceKey("vertexf", "ragment")})
        EXPECT_NE(other, source);
}

struct DamageCase {
    const char* name;
    std::function<std::string(std::string)> damage;
};

std::function<std::string(std::string)> SetByte(size_t at, char value) {
    return [at, value](std::string t) {
        t.at(at) = value;
        return t;
    };
}

std::function<std::string(std::string)> FlipBit(size_t at) {
    return [at](std::string t) {
        t.at(at) ^= 0x10;
        return t;
    };
}

class ProgramCacheDamage : public ::testing::TestWithParam<DamageCase> {};

// Offsets into the file of TwoPrograms: magic (18), driver key (8), count (4), then program 3
// at 30: its source key (8), format (4), length (4), checksum (8) and 3 bytes, then program 7.
constexpr size_t kDriverAt = 18;
constexpr size_t kCount = 26;
constexpr size_t kFirst = 30;
constexpr size_t kFirstLength = kFirst + 12;
constexpr size_t kFirstBytes = kFirst + 24;
constexpr size_t kSecond = kFirstBytes + 3;

TEST_P(ProgramCacheDamage, IsNotUsedAndCountsAsChanged) {
    const std::string text = GetParam().damage(TwoPrograms().Serialize(kDriver));
    ProgramCache read = TwoPrograms();
    EXPECT_FALSE(read.Parse(text, kDriver));
    EXPECT_EQ(read.size(), 0u) << "nothing of it is kept";
    EXPECT_TRUE(read.changed()) << "so it is written anew";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramCacheDamage,
    ::testing::Values(
        DamageCase{"empty", [](std::string) { return std::string(); }},
        DamageCase{"otherMagic", SetByte(0, 'X')}, DamageCase{"otherDriver", FlipBit(kDriverAt)},
        DamageCase{"cutInAHeader", [](std::string t) { return t.substr(0, kFirst + 9); }},
        DamageCase{"cutInABinary", [](std::string t) { return t.substr(0, t.size() - 1); }},
        DamageCase{"bytesAfterTheEnd", [](std::string t) { return t + '\0'; }},
        DamageCase{"moreProgramsCounted", SetByte(kCount, 3)},
        DamageCase{"countBeyondAnyCache", SetByte(kCount + 3, 0x7f)},
        DamageCase{"zeroLength", SetByte(kFirstLength, 0)},
        DamageCase{"hugeLength", SetByte(kFirstLength + 3, 0x7f)},
        DamageCase{"aBinaryByteChanged", FlipBit(kFirstBytes + 1)},
        // The second entry keyed 3 like the first.
        DamageCase{"sameProgramTwice", SetByte(kSecond, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kFullScreenVs = R"(
void main() {
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
})";
constexpr const char* kColourFs = R"(
uniform vec4 u_colour;
out vec4 fragColor;
void main() { fragColor = u_colour; })";

// Shaders with a cache folder, each test in its own offscreen contexts.
class ProgramCacheFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Reopen();
    }
    void TearDown() override {
        eng::Shader::UseCacheFolder({});
        eng::Files::DrainWrites();
        window.reset();
        std::filesystem::remove_all(folder);
    }
    // A new context, as a later run of the game has, reading the folder anew.
    void Reopen() {
        window.reset();
        window = eng::Window::Open();
        ASSERT_NE(window, nullptr) << "the offscreen GL window does not open";
        eng::Shader::UseCacheFolder(folder);
    }
    bool DriverOffersBinaries() const {
        int formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        return formats > 0;
    }
    uint64_t Driver() const {
        auto text = [](unsigned name) {
            return std::string(reinterpret_cast<const char*>(glGetString(name)));
        };
        return ProgramCache::DriverKey(text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION));
    }
    ProgramCache Saved() const {
        ProgramCache cache;
        cache.Parse(eng::Files::ReadAll(path).value_or(""), Driver());
        return cache;
    }
    // Builds the colour shader, fills the window with a colour and reads it back; counts what
    // the build did into `compiled` and `fromCache`.
    std::array<uint8_t, 4> Draw(const glm::vec4& colour) {
        const eng::Shader::BuildStats before = eng::Shader::buildStats();
        eng::Shader shader("Colour", kFullScreenVs, kColourFs);
        EXPECT_TRUE(shader.Use());
        compiled = eng::Shader::buildStats().compiled - before.compiled;
        fromCache = eng::Shader::buildStats().fromCache - before.fromCache;
        shader.SetVec4("u_colour", colour);
        unsigned vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDeleteVertexArrays(1, &vao);
        std::vector<uint8_t> pixels;
        window->ReadPixels(pixels);
        return {pixels[0], pixels[1], pixels[2], pixels[3]};
    }
    void Save() {
        eng::Shader::SaveCache();
        eng::Files::DrainWrites();
    }

    std::filesystem::path folder = TestFolder("program-cache");
    std::filesystem::path path = folder / "programs.cache";
    std::unique_ptr<eng::Window> window;
    int compiled = 0, fromCache = 0;
};

constexpr std::array<uint8_t, 4> kRed{255, 0, 0, 255};
constexpr std::array<uint8_t, 4> kGreen{0, 255, 0, 255};

TEST_F(ProgramCacheFolder, AProgramKeptIsLoadedByTheNextContextAndDrawsTheSame) {
    if (!DriverOffersBinaries()) GTEST_SKIP() << "this driver keeps no program binaries";
    EXPECT_EQ(Draw({1, 0, 0, 1}), kRed);
    EXPECT_EQ(compiled, 1);
    Save();
    ASSERT_EQ(Saved().size(), 1u);
    Reopen();
    EXPECT_EQ(Draw({0, 1, 0, 1}), kGreen) << "its uniforms still work";
    EXPECT_EQ(fromCache, 1);
    EXPECT_EQ(compiled, 0);
    const auto written = std::filesystem::last_write_time(path);
    Save();
    EXPECT_EQ(std::filesystem::last_write_time(path), written) << "nothing new to write";
}

TEST_F(ProgramCacheFolder, ADamagedFileIsRefusedAndWrittenAnew) {
    if (!DriverOffersBinaries()) GTEST_SKIP() << "this driver keeps no program binaries";
    ASSERT_TRUE(eng::Files::WriteAtomic(path, "not a cache"));
    eng::LogCapture log;
    Reopen();
    EXPECT_EQ(Draw({1, 0, 0, 1}), kRed);
    EXPECT_TRUE(log.Contains("programs.cache is of another driver or damaged"));
    EXPECT_EQ(compiled, 1);
    Save();
    EXPECT_EQ(Saved().size(), 1u) << "the damaged file was written anew";
}

TEST_F(ProgramCacheFolder, ABinaryTheDriverRefusesIsBuiltFromItsSourcesAndReplaced) {
    if (!DriverOffersBinaries()) GTEST_SKIP() << "this driver keeps no program binaries";
    Draw({1, 0, 0, 1});
    Save();
    const std::string text = eng::Files::ReadAll(path).value_or("");
    ASSERT_GT(text.size(), kFirstBytes);
    uint64_t sourceKey = 0;
    for (int i = 0; i < 8; ++i)
        sourceKey |= static_cast<uint64_t>(static_cast<unsigned char>(text[kFirst + i])) << (8 * i);
    const ProgramCache::Binary* real = Saved().Find(sourceKey);
    ASSERT_NE(real, nullptr);
    // A sound file whose binary the driver cannot load, as after a driver update that kept
    // its strings.
    ProgramCache spoilt;
    spoilt.Add(sourceKey, {real->format, "no program at all"});
    ASSERT_TRUE(eng::Files::WriteAtomic(path, spoilt.Serialize(Driver())));
    Reopen();
    EXPECT_EQ(Draw({0, 1, 0, 1}), kGreen);
    EXPECT_EQ(compiled, 1);
    EXPECT_EQ(fromCache, 0);
    Save();
    const ProgramCache::Binary* rewritten = Saved().Find(sourceKey);
    ASSERT_NE(rewritten, nullptr);
    EXPECT_NE(rewritten->bytes, "no program at all");
    Reopen();
    EXPECT_EQ(Draw({1, 0, 0, 1}), kRed);
    EXPECT_EQ(fromCache, 1) << "the binary written anew loads";
}

}  // namespace
