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
        window = eng::Window::Open();
        ASSERT_NE(window, nullptr) << "the offscreen GL window does not open";
    }
    std::array<uint8_t, 4> PixelAt(int x, int y) {
        window->ReadPixels(pixels);
        const size_t i = (static_cast<size_t>(y) * window->drawableSize().x + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    void DrawFullScreen() {
        unsigned vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDeleteVertexArrays(1, &vao);
    }
    std::unique_ptr<eng::Window> window;
    std::vector<uint8_t> pixels;
};

TEST_F(GlBasics, WindowIsPortraitAndCurrentUntilClosed) {
    EXPECT_EQ(window->drawableSize(), glm::ivec2(540, 960));
    EXPECT_EQ(eng::Window::Current(), window.get());
    EXPECT_FALSE(window->description().empty());
    EXPECT_EQ(eng::Window::Open(), nullptr) << "a second window must be refused";
    const uint32_t generation = eng::Window::ContextGeneration();
    window.reset();
    EXPECT_EQ(eng::Window::Current(), nullptr);
    EXPECT_FALSE(eng::Window::HasContext());
    EXPECT_NE(eng::Window::ContextGeneration(), generation);
}

TEST_F(GlBasics, BrokenShaderNamesItselfAndTheStage) {
    eng::LogCapture capture;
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
    eng::Texture texture(2, 2, rgba, {.linear = false});
    eng::Shader shader("Sample Test", kFullScreenVs, kSampleFs);
    ASSERT_TRUE(shader.Use()) << shader.errorLog();
    shader.SetInt("u_image", 0);
    ASSERT_TRUE(texture.Bind(0));
    DrawFullScreen();
    using Px = std::array<uint8_t, 4>;
    EXPECT_EQ(PixelAt(100, 100), (Px{255, 0, 0, 255}));  // top left
    EXPECT_EQ(PixelAt(440, 100), (Px{0, 255, 0, 255}));  // top right
    EXPECT_EQ(PixelAt(100, 860), (Px{0, 0, 255, 255}));  // bottom left
    EXPECT_EQ(PixelAt(440, 860), (Px{255, 255, 255, 255}));

    const uint8_t yellow[] = {255, 255, 0, 255};
    texture.UpdateRegion(1, 1, 1, 1, yellow);
    texture.UpdateRegion(5, 5, 1, 1, yellow);  // outside: ignored
    ASSERT_TRUE(texture.Bind(0));
    DrawFullScreen();
    EXPECT_EQ(PixelAt(440, 860), (Px{255, 255, 0, 255}));
    EXPECT_EQ(PixelAt(100, 860), (Px{0, 0, 255, 255}));
}

TEST(GlBasicsHeadless, ShaderAndTextureWaitForAContext) {
    ASSERT_EQ(eng::Window::Current(), nullptr);
    eng::Shader shader("Headless Test", kFullScreenVs, kSampleFs);
    EXPECT_FALSE(shader.Use());
    EXPECT_EQ(shader.Location("u_image"), -1);
    eng::Texture texture(4, 4);
    EXPECT_FALSE(texture.Bind(0));
    EXPECT_EQ(texture.id(), 0u);
    EXPECT_EQ(texture.pixels().size(), 64u);
}

}  // namespace
