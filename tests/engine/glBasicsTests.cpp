// The window, Shader and Texture building blocks, through the offscreen driver.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace {

constexpr const char* kFullScreenVs = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);  // v = 0 at the top of the screen
    gl_Position = vec4(p, 0.0, 1.0);
})";
constexpr const char* kSampleFs = R"(
in vec2 v_uv;
uniform sampler2D u_image;
out vec4 fragColor;
void main() { fragColor = texture(u_image, v_uv); })";

class GlBasics : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use window
        // without checking it.
        window = eng::Window::Open();
        ASSERT_NE(window, nullptr) << "the offscreen GL window does not open";
    }
    // Reads the whole window back on each call, four bytes per pixel with row 0 at the top. In a
    // window 540 wide, (100, 100) starts at byte (100 * 540 + 100) * 4 = 216400. The index is not
    // checked, so x and y must lie inside the window.
    std::array<uint8_t, 4> PixelAt(int x, int y) {
        window->ReadPixels(pixels);
        const size_t i = (static_cast<size_t>(y) * window->drawableSize().x + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    void DrawFullScreen() {
        // The vertex array stays empty because the shader needs no attributes, but a core profile
        // context does not draw without one bound.
        unsigned vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDeleteVertexArrays(1, &vao);
    }
    // The texture over the whole window, through the shader.
    ::testing::AssertionResult DrawWith(eng::Shader& shader, eng::Texture& texture) {
        // Use reports a shader that did not build, and its log then becomes the test's failure
        // message. The 0 given to u_image has to match the unit the texture is bound to below.
        if (!shader.Use()) return ::testing::AssertionFailure() << shader.errorLog();
        shader.SetInt("u_image", 0);
        if (!texture.Bind(0)) return ::testing::AssertionFailure() << "the texture does not bind";
        DrawFullScreen();
        return ::testing::AssertionSuccess();
    }
    std::unique_ptr<eng::Window> window;
    std::vector<uint8_t> pixels;
};

TEST_F(GlBasics, WindowIsPortraitAndCurrentUntilClosed) {
    EXPECT_EQ(window->drawableSize(), glm::ivec2(540, 960));
    EXPECT_EQ(eng::Window::Current(), window.get());
    EXPECT_FALSE(window->description().empty());
    EXPECT_EQ(eng::Window::Open(), nullptr) << "a second window must be refused";
    // Read while the window is still open, because closing it must change the number. Code that
    // holds GL ids can tell from the difference that their context is gone.
    const uint32_t generation = eng::Window::ContextGeneration();
    window.reset();
    EXPECT_EQ(eng::Window::Current(), nullptr);
    EXPECT_FALSE(eng::Window::HasContext());
    EXPECT_NE(eng::Window::ContextGeneration(), generation);
}

TEST_F(GlBasics, BrokenShaderNamesItselfAndTheStage) {
    eng::LogCapture capture;
    // The vertex stage is valid and the fragment stage uses an undeclared name, so the log has to
    // name the fragment stage.
    eng::Shader broken("Broken Test", kFullScreenVs, "out vec4 c; void main() { c = nope; }");
    EXPECT_FALSE(broken.Use());
    EXPECT_FALSE(broken.ready());
    EXPECT_NE(broken.errorLog().find("\"Broken Test\""), std::string::npos) << broken.errorLog();
    EXPECT_NE(broken.errorLog().find("fragment"), std::string::npos) << broken.errorLog();
    EXPECT_TRUE(capture.Contains("Broken Test"));
    // Failing again must not flood the log.
    const size_t lines = capture.lines().size();
    EXPECT_FALSE(broken.Use());
    EXPECT_EQ(capture.lines().size(), lines);
}

TEST_F(GlBasics, TextureRowsStartAtTheTopAndRegionsUpdate) {
    // 2x2: red, green on the top row; blue, white below.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Without linear filtering each pixel shows one texel exactly, so the colours can be compared
    // for equality. The window is 540 by 960, so the texels meet at x = 270 and y = 480, and the
    // sampled points lie well inside each quarter.
    eng::Texture texture(2, 2, rgba, {.linear = false});
    eng::Shader shader("Sample Test", kFullScreenVs, kSampleFs);
    ASSERT_TRUE(DrawWith(shader, texture));
    using Px = std::array<uint8_t, 4>;
    EXPECT_EQ(PixelAt(100, 100), (Px{255, 0, 0, 255}));  // top left
    EXPECT_EQ(PixelAt(440, 100), (Px{0, 255, 0, 255}));  // top right
    EXPECT_EQ(PixelAt(100, 860), (Px{0, 0, 255, 255}));  // bottom left
    EXPECT_EQ(PixelAt(440, 860), (Px{255, 255, 255, 255}));

    const uint8_t yellow[] = {255, 255, 0, 255};
    // Column 1, row 1 is the bottom right texel, the white one. The window still shows the earlier
    // draw, so the change is seen only after drawing again.
    texture.UpdateRegion(1, 1, 1, 1, yellow);
    texture.UpdateRegion(5, 5, 1, 1, yellow);  // outside: ignored
    ASSERT_TRUE(DrawWith(shader, texture));
    EXPECT_EQ(PixelAt(440, 860), (Px{255, 255, 0, 255}));
    EXPECT_EQ(PixelAt(100, 860), (Px{0, 0, 255, 255}));
}

TEST_F(GlBasics, AlphaTexturesSampleTheirOneByteAsAlpha) {
    // The sampled alpha shows as red, the colour channels (summed) as green.
    constexpr const char* kAlphaFs = R"(
in vec2 v_uv;
uniform sampler2D u_image;
out vec4 fragColor;
void main() { vec4 c = texture(u_image, v_uv); fragColor = vec4(c.a, c.r + c.g + c.b, 0.0, 1.0); })";
    const uint8_t alpha[] = {0, 200};  // left, right
    eng::Texture texture(2, 1, alpha, {.linear = false, .alphaOnly = true});
    // One byte per texel: 2 * 1 = 2, where an RGBA texture would hold 8.
    EXPECT_EQ(texture.pixels().size(), 2u);
    eng::Shader shader("Alpha Test", kFullScreenVs, kAlphaFs);
    ASSERT_TRUE(DrawWith(shader, texture));
    using Px = std::array<uint8_t, 4>;
    EXPECT_EQ(PixelAt(100, 480), (Px{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(440, 480), (Px{200, 0, 0, 255})) << "alpha only, no colour";

    const uint8_t grey = 90;
    // A region of an alpha texture also takes one byte per texel, so a single value is enough for
    // this 1x1 region.
    texture.UpdateRegion(0, 0, 1, 1, &grey);
    ASSERT_TRUE(DrawWith(shader, texture));
    EXPECT_EQ(PixelAt(100, 480), (Px{90, 0, 0, 255}));
    EXPECT_EQ(PixelAt(440, 480), (Px{200, 0, 0, 255})) << "outside the region: as it was";
}

TEST_F(GlBasics, ATextureThatKeepsNoPixelsFreesThemOnTheGpu) {
    const uint8_t red[] = {255, 0, 0, 255};
    eng::Texture texture(1, 1, red, {.linear = false, .keepPixels = false});
    // 1 * 1 * 4 bytes are still here because nothing has bound the texture yet. The first draw
    // uploads them and lets them go.
    EXPECT_EQ(texture.pixels().size(), 4u) << "kept until uploaded";
    eng::Shader shader("Freed Test", kFullScreenVs, kSampleFs);
    ASSERT_TRUE(DrawWith(shader, texture));
    EXPECT_TRUE(texture.pixels().empty());
    using Px = std::array<uint8_t, 4>;
    EXPECT_EQ(PixelAt(270, 480), (Px{255, 0, 0, 255})) << "drawn from the GPU's copy";

    const uint8_t blue[] = {0, 0, 255, 255};
    texture.UpdateRegion(0, 0, 1, 1, red);  // no pixels to change: ignored
    // A full image needs no old copy to merge into, so it works where the region update could not.
    // Its bytes are let go again after the next draw.
    texture.Update(blue);
    ASSERT_TRUE(DrawWith(shader, texture));
    EXPECT_TRUE(texture.pixels().empty());
    EXPECT_EQ(PixelAt(270, 480), (Px{0, 0, 255, 255})) << "a whole new image still goes up";
}

TEST_F(GlBasics, ProgramsBuildAndDrawOnAfterTheCompilerIsReleased) {
    const uint8_t red[] = {255, 0, 0, 255};
    eng::Texture texture(1, 1, red, {.linear = false});
    eng::Shader before("Before Release Test", kFullScreenVs, kSampleFs);
    ASSERT_TRUE(DrawWith(before, texture));
    // The first program has been linked and drawn by now, so what follows shows whether it still
    // works without the compiler.
    eng::Shader::ReleaseCompiler();
    eng::Shader::ReleaseCompiler();  // nothing compiled since: nothing to do

    using Px = std::array<uint8_t, 4>;
    // A linked program meeting sampler states it was not drawn with yet.
    const uint8_t blue[] = {0, 0, 255, 255};
    // Filtering, wrapping and mipmaps all differ from the first texture's. With a single texel
    // every filter still gives pure blue, so the expected pixel stays exact.
    eng::Texture repeating(1, 1, blue, {.linear = true, .repeat = true, .mipmaps = true});
    ASSERT_TRUE(DrawWith(before, repeating));
    EXPECT_EQ(PixelAt(270, 480), (Px{0, 0, 255, 255}));
    // A program compiled after the release.
    eng::Shader after("After Release Test", kFullScreenVs,
                      "in vec2 v_uv; out vec4 c; void main() { c = vec4(0.0, 1.0, 0.0, 1.0); }");
    ASSERT_TRUE(after.Use()) << after.errorLog();
    DrawFullScreen();
    EXPECT_EQ(PixelAt(270, 480), (Px{0, 255, 0, 255}));
    // Back to the first program after another one was compiled. Red differs from the blue and
    // green drawn before, so a draw that did nothing would not pass.
    ASSERT_TRUE(DrawWith(before, texture));
    EXPECT_EQ(PixelAt(270, 480), (Px{255, 0, 0, 255}));
}

// A plain TEST without the fixture, so no window is opened. The first check stops the test if one
// is open after all, because the rest only holds without a context.
TEST(GlBasicsHeadless, ShaderAndTextureWaitForAContext) {
    ASSERT_EQ(eng::Window::Current(), nullptr);
    eng::Shader shader("Headless Test", kFullScreenVs, kSampleFs);
    EXPECT_FALSE(shader.Use());
    EXPECT_EQ(shader.Location("u_image"), -1);
    eng::Texture texture(4, 4);
    EXPECT_FALSE(texture.Bind(0));
    EXPECT_EQ(texture.id(), 0u);
    // The pixels exist on the CPU side without any GL: 4 * 4 texels of 4 bytes make 64, although
    // no data was passed in.
    EXPECT_EQ(texture.pixels().size(), 64u);
}

}  // namespace
