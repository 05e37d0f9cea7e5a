// Shaders keep their linked programs in the cache folder they are given, load them in a later
// context, and fall back to their sources when the file is damaged or the driver refuses.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/BlobCache.h"
#include "engine/io/Files.h"
#include "engine/platform/Window.h"
#include "engine/render/Shader.h"
#include "tests/common/TestFolder.h"

namespace {

using eng::BlobCache;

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
        return BlobCache::KeyOf({"programs", text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION)});
    }
    BlobCache Saved() const {
        BlobCache cache;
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
    // The one program's key, after the magic (15), the file key (8) and the count (4).
    const std::string text = eng::Files::ReadAll(path).value_or("");
    ASSERT_GT(text.size(), 35u);
    uint64_t sourceKey = 0;
    for (int i = 0; i < 8; ++i)
        sourceKey |= static_cast<uint64_t>(static_cast<unsigned char>(text[27 + i])) << (8 * i);
    const BlobCache first = Saved();
    const BlobCache::Blob* real = first.Find(sourceKey);
    ASSERT_NE(real, nullptr);
    // A sound file whose binary the driver cannot load, as after a driver update that kept
    // its strings.
    BlobCache spoilt;
    spoilt.Add(sourceKey, {real->tag, "no program at all"});
    ASSERT_TRUE(eng::Files::WriteAtomic(path, spoilt.Serialize(Driver())));
    Reopen();
    EXPECT_EQ(Draw({0, 1, 0, 1}), kGreen);
    EXPECT_EQ(compiled, 1);
    EXPECT_EQ(fromCache, 0);
    Save();
    const BlobCache second = Saved();
    const BlobCache::Blob* rewritten = second.Find(sourceKey);
    ASSERT_NE(rewritten, nullptr);
    EXPECT_NE(rewritten->bytes, "no program at all");
    Reopen();
    EXPECT_EQ(Draw({1, 0, 0, 1}), kRed);
    EXPECT_EQ(fromCache, 1) << "the binary written anew loads";
}

}  // namespace
