// The canvas drawn through the offscreen GL driver: a rounded button with a label on a dark
// screen, read back and checked pixel by pixel.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneCover.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/sdlEvents.h"

namespace {

using Rgba = std::array<int, 4>;

class UiRender : public ::testing::Test {
  protected:
    void SetUp() override {
        window = eng::Window::Open();
        ASSERT_NE(window, nullptr) << "the offscreen GL window does not open";
        world = std::make_unique<eng::World>();
    }
    void TearDown() override {
        world.reset();
        window.reset();
    }
    // Clears to the background, runs a frame (the canvas draws in it) and reads it back.
    void DrawFrame() {
        glClearColor(0.1f, 0.1f, 0.15f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        world->Step(1.f / 60.f);
        window->ReadPixels(pixels);
        size = window->drawableSize();
        // Look at it by hand: KESTREL_SCREENSHOT_DIR=/tmp ctest -R UiRender
        if (const char* dir = std::getenv("KESTREL_SCREENSHOT_DIR")) {
            const std::string path =
                std::string(dir) + "/" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
            stbi_write_png(path.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4);
        }
    }
    // Pixel at screen coordinates with y up (canvas convention).
    Rgba At(int x, int y) const {
        const size_t i = (static_cast<size_t>(size.y - 1 - y) * size.x + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Draws one mesh over a grey of that level and reads it back.
    std::vector<uint8_t> DrawMesh(eng::UiRenderer& renderer, const eng::UiMesh& mesh,
                                  int background) {
        const float grey = static_cast<float>(background) / 255.f;
        glClearColor(grey, grey, grey, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.Draw(mesh, window->drawableSize());
        window->ReadPixels(pixels);
        return pixels;
    }
    struct Difference {
        int drawn = 0;      // pixels the expected picture changed from the background
        int lost = 0;       // of those (by more than a level), the ones the actual one left alone
        int differing = 0;  // pixels that differ at all
        int worst = 0;      // the largest difference in any channel
    };
    static Difference Compare(const std::vector<uint8_t>& expected,
                              const std::vector<uint8_t>& actual, int background) {
        Difference d;
        for (size_t i = 0; i + 3 < expected.size(); i += 4) {
            int fromBackground = 0, change = 0;
            bool untouched = true;
            for (size_t k = i; k < i + 3; ++k) {
                fromBackground = std::max(fromBackground, std::abs(expected[k] - background));
                change = std::max(change, std::abs(expected[k] - actual[k]));
                untouched = untouched && actual[k] == background;
            }
            d.drawn += fromBackground > 0;
            d.lost += fromBackground > 1 && untouched;
            d.differing += change > 0;
            d.worst = std::max(d.worst, change);
        }
        return d;
    }
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::World> world;
    std::vector<uint8_t> pixels;
    glm::ivec2 size{0};
};

void ExpectColor(const Rgba& actual, const Rgba& expected, const char* where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 3) << where << " channel " << c;
}

TEST_F(UiRender, ButtonAndTextAppearWhereTheyAreLaidOut) {
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    auto* object = eng::GameObject::Create("Start", &canvas->transform());
    eng::RectTransform& rt = eng::RectTransform::Of(*object);
    rt.Place({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {0, 300}, {600, 200});
    auto* image = object->AddComponent<eng::Image>();
    image->SetColor({0.2f, 0.8f, 0.3f, 1.f});
    image->SetCornerRadius(60);
    object->AddComponent<eng::Button>();
    auto* labelObject = eng::GameObject::Create("Label", &object->transform());
    eng::RectTransform::Of(*labelObject).Stretch();
    auto* label = labelObject->AddComponent<eng::Text>();
    label->SetText("START");
    label->SetFontSize(90);
    label->SetBold(true);
    DrawFrame();

    // 540 x 960 drawable: half the reference. The button spans x 120..420, y 150..250.
    ASSERT_EQ(size, glm::ivec2(540, 960));
    const Rgba green{51, 204, 77, 255};
    ExpectColor(At(130, 200), green, "button's left end");
    ExpectColor(At(270, 245), green, "button's top edge, above the label");
    const Rgba background{26, 26, 38, 255};
    ExpectColor(At(122, 152), background, "rounded corner");
    ExpectColor(At(270, 400), background, "above the button");

    // The label: white glyph pixels inside the button's middle, none outside it.
    int white = 0, partial = 0;
    for (int y = 150; y < 250; ++y)
        for (int x = 120; x < 420; ++x) {
            const Rgba p = At(x, y);
            if (p[0] > 240 && p[1] > 240 && p[2] > 240)
                ++white;
            else if (p[0] > 70 && p[2] > 100)
                ++partial;  // edge pixels, blended
        }
    EXPECT_GT(white, 1500) << "the label's glyphs";
    EXPECT_GT(partial, 50) << "smooth glyph edges";
    EXPECT_LT(partial, white) << "crisp: more solid than blended pixels";
}

// A frame that changes nothing sends nothing to the GPU and draws the same picture; a changed
// text or colour is sent (only what changed) and shows.
TEST_F(UiRender, AStillCanvasUploadsNothingAndChangesShow) {
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    auto* panel = eng::GameObject::Create("Panel", &canvas->transform());
    eng::RectTransform::Of(*panel).SetSizeDelta({600, 200});  // screen 120..420, 430..530
    auto* image = panel->AddComponent<eng::Image>();
    image->SetColor({0.2f, 0.3f, 0.9f, 1.f});
    image->SetCornerRadius(40);
    auto* labelObject = eng::GameObject::Create("Label", &panel->transform());
    eng::RectTransform::Of(*labelObject).Stretch();
    auto* label = labelObject->AddComponent<eng::Text>();
    label->SetText("READY");
    label->SetFontSize(90);
    const auto& system = world->GetOrCreateSystem<eng::CanvasSystem>();
    auto labelPixels = [&] {  // the panel's middle, where the label's glyphs are
        std::vector<Rgba> area;
        for (int y = 450; y < 510; ++y)
            for (int x = 140; x < 400; ++x) area.push_back(At(x, y));
        return area;
    };

    DrawFrame();
    const size_t wholeMesh = system.lastUploadBytes();
    EXPECT_GT(wholeMesh, 0u);
    const std::vector<uint8_t> first = pixels;
    const auto ready = labelPixels();
    DrawFrame();
    EXPECT_EQ(system.lastUploadBytes(), 0u) << "nothing changed";
    EXPECT_TRUE(pixels == first) << "the same picture without an upload";

    label->SetText("GO!");
    DrawFrame();
    EXPECT_GT(system.lastUploadBytes(), 0u);
    EXPECT_NE(labelPixels(), ready) << "the new text shows";
    DrawFrame();
    EXPECT_EQ(system.lastUploadBytes(), 0u);

    image->SetColor({0.9f, 0.2f, 0.1f, 1.f});
    DrawFrame();
    EXPECT_GT(system.lastUploadBytes(), 0u);
    EXPECT_LT(system.lastUploadBytes(), wholeMesh) << "only the panel's vertices";
    ExpectColor(At(135, 480), {230, 51, 26, 255}, "the panel's new colour");
}

TEST_F(UiRender, RadialFillAndTranslucencyBlend) {
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    auto* dial = eng::GameObject::Create("Dial", &canvas->transform());
    eng::RectTransform::Of(*dial).SetSizeDelta({400, 400});  // screen 170..370, 380..580
    auto* fill = dial->AddComponent<eng::Image>();
    fill->SetColor({1.f, 0.5f, 0.f, 1.f});
    fill->SetCornerRadius(200);  // a disc
    fill->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top);
    fill->SetFillAmount(0.25f);
    auto* veil = eng::GameObject::Create("Veil", &canvas->transform());
    eng::RectTransform::Of(*veil).Place({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200});
    veil->AddComponent<eng::Image>()->SetColor({1.f, 1.f, 1.f, 0.5f});
    DrawFrame();

    const Rgba orange{255, 128, 0, 255};
    ExpectColor(At(320, 530), orange, "the filled quarter");
    ExpectColor(At(220, 530), {26, 26, 38, 255}, "the quarter still empty");
    ExpectColor(At(365, 575), {26, 26, 38, 255}, "outside the disc");
    ExpectColor(At(270, 20), {140, 140, 146, 255}, "half-transparent white over the background");
}

TEST_F(UiRender, SpritesAreTintedAndIconsReadAtPhoneSize) {
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    auto* sky = eng::GameObject::Create("Sky", &canvas->transform());
    eng::RectTransform::Of(*sky).Stretch();
    sky->AddComponent<eng::Image>()->SetSprite(
        eng::SpriteShapes::Gradient(4, 64, {0.2f, 0.4f, 0.9f, 1}, {0.9f, 0.9f, 1.f, 1}));
    using Icon = eng::SpriteShapes::Icon;
    const Icon icons[] = {Icon::Play, Icon::Left,  Icon::Right, Icon::Up,   Icon::Down,
                          Icon::Star, Icon::Check, Icon::Cross, Icon::Plus, Icon::Minus,
                          Icon::Lock, Icon::Coin,  Icon::Video};
    int i = 0;
    for (Icon icon : icons) {
        auto* cell = eng::GameObject::Create("Cell", &canvas->transform());
        auto& rt = eng::RectTransform::Of(*cell);
        rt.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                 {-360.f + 240.f * (i % 4), 500.f - 240.f * (i / 4)}, {200, 200});
        auto* back = cell->AddComponent<eng::Image>();
        back->SetColor({1, 1, 1, 1});
        back->SetCornerRadius(40);
        auto* iconObject = eng::GameObject::Create("Icon", &cell->transform());
        eng::RectTransform::Of(*iconObject).SetSizeDelta({130, 130});
        auto* image = iconObject->AddComponent<eng::Image>();
        image->SetSprite(eng::SpriteShapes::MakeIcon(icon));
        image->SetColor({0.95f, 0.45f, 0.1f, 1});
        ++i;
    }
    DrawFrame();

    // The gradient runs from its first colour at the top to the second at the bottom.
    ExpectColor(At(5, 955), {53, 103, 230, 255}, "top of the gradient");
    ExpectColor(At(5, 4), {228, 228, 255, 255}, "bottom of the gradient");
    // The play icon sits in the first cell (centre 90, 730): orange at its middle, the
    // cell's white beside it.
    ExpectColor(At(90, 730), {242, 115, 26, 255}, "play icon, tinted");
    ExpectColor(At(48, 730), {255, 255, 255, 255}, "cell beside the icon");
}

TEST_F(UiRender, OutlinedTextReadsOnALightBackground) {
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    auto* back = eng::GameObject::Create("Back", &canvas->transform());
    eng::RectTransform::Of(*back).Stretch();
    back->AddComponent<eng::Image>()->SetColor({0.9f, 0.95f, 1.f, 1.f});
    auto make = [&](const char* name, float y, float outline) {
        auto* o = eng::GameObject::Create(name, &canvas->transform());
        eng::RectTransform::Of(*o).Place({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, y}, {0, 200});
        auto* t = o->AddComponent<eng::Text>();
        t->SetText("1250$");
        t->SetFontSize(120);
        t->SetBold(true);
        if (outline > 0) t->SetOutline({0.05f, 0.05f, 0.2f, 1.f}, outline);
    };
    make("Plain", 300, 0);
    make("Outlined", -300, 12);
    DrawFrame();

    // Dark rim pixels around the white glyphs: only where the outline was asked for.
    auto darkIn = [&](int y0, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < size.x; ++x) dark += At(x, y)[0] < 60;
        return dark;
    };
    EXPECT_EQ(darkIn(580, 680), 0) << "plain text (screen y 630)";
    EXPECT_GT(darkIn(280, 380), 800) << "outlined text (screen y 330)";
}

// Glyph quads are cut to where their field can show; drawn again over each glyph's whole field
// (the quad as baked), the same text must come out: no pixel of ink or outline is lost, and the
// rest differs only by the filter's rounding of the moved texture coordinates, at a few pixels.
TEST_F(UiRender, CutGlyphQuadsDrawWhatTheirWholeFieldsDraw) {
    struct Case {
        const char* text;
        float fontSize;
        float pixelsPerUnit;
        float degrees;
        glm::vec2 at;   // screen pixels
        float outline;  // box units; 0: none
        bool bold;
    };
    const Case cases[] = {
        {"Player 1250$", 40, 0.5f, 0, {270, 480}, 3.6f, false},   // a HUD label at phone size
        {"gjq@W%&", 20, 0.5f, 0, {270.3f, 480.6f}, 1.8f, false},  // small, below the bake size
        {"KESTRELMARK", 96, 0.5f, 0, {270.7f, 480.2f}, 8.6f, true},
        {"x3 MULTIPLY", 120, 2.f, 0, {270, 480}, 0, true},  // magnified past the bake size
        {"Rotated 7", 70, 0.5f, 30, {270.4f, 480.9f}, 6.3f, false},
        {"Heavy", 60, 1.f, 0, {270.5f, 480.5f}, 30, true},  // an outline as wide as it goes
    };
    eng::UiRenderer renderer;
    constexpr int kBackground = 128;
    auto quadArea = [](const eng::UiMesh& mesh) {
        double area = 0.0;
        const auto& v = mesh.vertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            const glm::vec2 a = v[i + 1].position - v[i].position;
            const glm::vec2 b = v[i + 3].position - v[i].position;
            area += std::abs(a.x * b.y - a.y * b.x);
        }
        return area;
    };
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build keeps glyph quads whole";
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::TextStyle style;
        style.fontSize = c.fontSize;
        style.bold = c.bold;
        eng::TextLayout layout;
        ASSERT_TRUE(layout.Build(c.text, style, eng::Rect{{-500.f, -100.f}, {1000.f, 200.f}}));
        const float r = glm::radians(c.degrees), s = c.pixelsPerUnit;
        const glm::mat3 toScreen(glm::vec3(s * std::cos(r), s * std::sin(r), 0.f),
                                 glm::vec3(-s * std::sin(r), s * std::cos(r), 0.f),
                                 glm::vec3(c.at, 1.f));
        eng::UiMesh cut;
        layout.AddTo(cut, toScreen, {1.f, 0.9f, 0.3f, 1.f}, {0.05f, 0.05f, 0.2f, 1.f}, c.outline,
                     c.fontSize);
        // The same passes (colour and outline growth from the cut mesh) over the whole fields.
        const auto& glyphs = layout.glyphs();
        eng::UiMesh whole;
        for (size_t pass = 0; pass * glyphs.size() * 4 < cut.vertices().size(); ++pass) {
            const eng::UiVertex& first = cut.vertices()[pass * glyphs.size() * 4];
            eng::UiShape shape;
            shape.toScreen = toScreen;
            shape.shade = eng::UiShade::Text;
            shape.cornerRadius = first.cornerRadius;
            shape.color = first.color;
            whole.Begin(shape);
            for (const eng::TextLayout::Placed& g : glyphs)
                whole.Quad(whole.Vertex(g.min, {g.uvMin.x, g.uvMax.y}),
                           whole.Vertex({g.max.x, g.min.y}, g.uvMax),
                           whole.Vertex(g.max, {g.uvMax.x, g.uvMin.y}),
                           whole.Vertex({g.min.x, g.max.y}, g.uvMin));
        }
        ASSERT_EQ(whole.vertices().size(), cut.vertices().size());
        EXPECT_LT(quadArea(cut), quadArea(whole)) << "the quads were cut";

        const Difference d = Compare(DrawMesh(renderer, whole, kBackground),
                                     DrawMesh(renderer, cut, kBackground), kBackground);
        EXPECT_GT(d.drawn, 300) << "the text is on screen";
        EXPECT_EQ(d.lost, 0) << "pixels the whole fields draw and the cut quads leave out";
        EXPECT_LE(d.differing, d.drawn / 20) << "pixels that differ at all";
        EXPECT_LE(d.worst, 32) << "largest difference in any channel";
    }
}

// An image's quad is cut to its sprite's ink; the same image over a sprite whose ink is not
// known (the whole quad) must draw the same pixels, but for the filter's rounding of the moved
// texture coordinates.
TEST_F(UiRender, SpriteQuadsCutToTheirInkDrawTheSame) {
    // 32 x 32 clear texels with an opaque block (x 10..15, y 20..23); a second texture 64 wide
    // whose left half is clear but for the column just right of it, which filtering blends in.
    auto texels = [](int width, auto opaque) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * 32 * 4, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < width; ++x)
                if (opaque(x, y))
                    for (int k = 0; k < 4; ++k)
                        rgba[(static_cast<size_t>(y) * width + x) * 4 + k] = 255;
        return std::make_shared<eng::Texture>(width, 32, rgba.data());
    };
    const auto block =
        texels(32, [](int x, int y) { return x >= 10 && x < 16 && y >= 20 && y < 24; });
    const auto bleeding = texels(64, [](int x, int) { return x == 32; });
    const auto clear = texels(32, [](int, int) { return false; });
    const auto icon = eng::SpriteShapes::MakeIcon(eng::SpriteShapes::Icon::Play);
    const eng::Rect square{{0, 0}, {32, 32}};
    struct Case {
        const char* name;
        std::shared_ptr<eng::Texture> texture;
        eng::Rect pixelRect;
        glm::vec2 size;  // canvas units, drawn at half scale
        float cornerRadius;
        eng::Image::FillMethod fill;
        bool preserveAspect;
    };
    using Fill = eng::Image::FillMethod;
    const Case cases[] = {
        {"a block, magnified", block, square, {300, 300}, 0, Fill::None, false},
        {"a block, minified", block, square, {37, 23}, 0, Fill::None, false},
        {"rounded and half filled", block, square, {300, 200}, 60, Fill::Horizontal, false},
        {"kept aspect in a wide slot", block, square, {500, 180}, 0, Fill::None, true},
        {"a neighbour's texels at the border", bleeding, square, {200, 200}, 0, Fill::None, false},
        {"an icon", icon->sharedTexture(), icon->pixelRect(), {130, 130}, 0, Fill::None, false},
        {"nothing to draw", clear, square, {200, 200}, 0, Fill::None, false},
    };
    eng::UiRenderer renderer;
    constexpr int kBackground = 100;
    const glm::mat3 toScreen(glm::vec3(0.5f, 0.f, 0.f), glm::vec3(0.f, 0.5f, 0.f),
                             glm::vec3(270.3f, 480.6f, 1.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object = eng::GameObject::Create("Image");
        eng::RectTransform::Of(*object).SetSizeDelta(c.size);
        auto* image = object->AddComponent<eng::Image>();
        image->SetColor({0.9f, 0.4f, 0.2f, 1.f});
        image->SetCornerRadius(c.cornerRadius);
        image->SetPreserveAspect(c.preserveAspect);
        image->SetFill(c.fill);
        image->SetFillAmount(0.6f);
        // The meshes point at their sprites: both stay alive while drawn.
        const auto cutSprite = std::make_shared<eng::Sprite>(c.texture, c.pixelRect);
        const auto wholeSprite = std::make_shared<eng::Sprite>(c.texture, c.pixelRect, c.pixelRect);
        auto mesh = [&](const std::shared_ptr<eng::Sprite>& sprite) {
            image->SetSprite(sprite);
            eng::UiMesh built;
            built.Clear(glm::vec2(window->drawableSize()));
            image->Populate(built, toScreen);
            return built;
        };
        const eng::UiMesh cut = mesh(cutSprite), whole = mesh(wholeSprite);
        ASSERT_FALSE(whole.vertices().empty());
        auto width = [](const eng::UiMesh& m) {
            return m.vertices().empty() ? 0.f
                                        : m.vertices()[1].position.x - m.vertices()[0].position.x;
        };
        EXPECT_LT(width(cut), width(whole)) << "the quad was cut";

        const Difference d = Compare(DrawMesh(renderer, whole, kBackground),
                                     DrawMesh(renderer, cut, kBackground), kBackground);
        EXPECT_EQ(d.lost, 0) << "pixels the whole quad draws and the cut one leaves out";
        // The browser's WebGL rounds a moved corner's filtering by up to 7 levels.
        EXPECT_LE(d.worst, 8) << "largest difference in any channel";
        eng::Destroy(object);
    }
}

TEST_F(UiRender, WorldLabelsShrinkWithDistanceAndSitUnderTheCanvas) {
    eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
    auto label = [](const char* name, glm::vec3 at) {
        auto* o = eng::GameObject::Create(name);
        o->transform().SetPosition(at);
        auto* t = o->AddComponent<eng::WorldText>();
        t->SetText("PLAYER");
        t->SetFontSize(0.8f);
        t->SetOutline({0, 0, 0, 1}, 0.08f);
        return t;
    };
    label("Near", {-1.2f, 2.f, 8.f});
    label("Far", {1.2f, -2.f, 16.f});
    // A canvas panel over the right half of the far label.
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    auto* panel = eng::GameObject::Create("Panel", &canvas->transform());
    eng::RectTransform::Of(*panel).Place({0, 0}, {0, 0}, {0, 0}, {680, 600}, {400, 340});
    panel->AddComponent<eng::Image>()->SetColor({0.8f, 0.2f, 0.2f, 1});
    DrawFrame();

    auto whiteIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgba p = At(x, y);
                n += p[0] > 230 && p[1] > 230 && p[2] > 230;
            }
        return n;
    };
    // 540 x 960 with a 60 degree view: 104 px per metre at 8 m, 52 at 16 m. The near label
    // centres on (145, 688), the far one on (332, 376); the panel covers x 340..540.
    const int nearWhite = whiteIn(0, 620, 340, 760);
    const int farLeftWhite = whiteIn(220, 330, 340, 430);
    EXPECT_GT(nearWhite, 1000);
    EXPECT_GT(farLeftWhite, 60);
    EXPECT_LT(farLeftWhite * 4, nearWhite) << "the far label is smaller";
    EXPECT_EQ(whiteIn(340, 330, 480, 430), 0) << "the canvas draws over labels";
    ExpectColor(At(400, 320), {204, 51, 51, 255}, "the panel");
}

TEST_F(UiRender, IconsRenderedFromModelsShowUpright) {
    auto& renderer = world->GetOrCreateSystem<eng::Renderer>();
    auto* model = eng::GameObject::Create("Model");
    auto part = [&](glm::vec3 at, glm::vec4 color) {
        auto* o = eng::GameObject::Create("Part", &model->transform());
        o->transform().SetLocalPosition(at);
        o->AddComponent<eng::MeshRenderer>(eng::Primitives::Box(), eng::Material::Unlit(color));
    };
    part({0, 0.5f, 0}, {1, 0, 0, 1});   // red on top
    part({0, -0.5f, 0}, {0, 0, 1, 1});  // blue below
    model->SetActive(false);
    eng::Renderer::IconView front;
    front.direction = {0, 0, 1};
    auto sprite = std::make_shared<eng::Sprite>(renderer.RenderIcon(*model, 128, front));

    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    auto* icon = eng::GameObject::Create("Icon", &canvas->transform());
    eng::RectTransform::Of(*icon).SetSizeDelta({400, 400});  // screen 170..370, 380..580
    icon->AddComponent<eng::Image>()->SetSprite(sprite);
    DrawFrame();

    const Rgba top = At(270, 540), bottom = At(270, 420);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60) << "the top part is red";
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[0], 60) << "the bottom part is blue";
}

// An opaque strip across the bottom of the screen over a lit scene: with a SceneCover the 3D
// pass leaves out the rows it hides and the frame stays the same pixel for pixel; a strip that
// lets the scene show through anywhere covers nothing.
TEST_F(UiRender, AnOpaqueStripAcrossTheBottomKeepsTheScenePassOffTheRowsItHides) {
    const auto& renderer = world->GetOrCreateSystem<eng::Renderer>();
    eng::GameObject* eye = eng::GameObject::Create("Camera");
    eye->transform().SetLocalPosition({0.f, 3.f, -8.f});
    eye->transform().LookAt({0.f, 0.f, 0.f});
    eye->AddComponent<eng::Camera>();
    eng::GameObject::Create("Sun")->AddComponent<eng::Light>();
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->transform().SetLocalScale({40.f, 1.f, 40.f});
    ground->AddComponent<eng::MeshRenderer>(eng::Primitives::Plane(),
                                            eng::Material::Lit({0.3f, 0.8f, 0.3f, 1.f}));
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    eng::GameObject* strip = eng::GameObject::Create("Strip", &canvas->transform());
    eng::RectTransform& rect = eng::RectTransform::Of(*strip);
    auto* image = strip->AddComponent<eng::Image>();
    constexpr float kHeight = 151.f;  // its top edge falls inside a row
    auto lay = [&] {
        rect.Place({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kHeight});
        image->SetColor({1.f, 1.f, 1.f, 1.f});
        image->SetCornerRadius(0.f);
        image->SetEnabled(true);
    };
    lay();
    DrawFrame();
    ASSERT_EQ(renderer.lastFrame().coveredRows, 0);
    const std::vector<uint8_t> uncovered = pixels;
    const glm::ivec2 screen = window->drawableSize();
    const float scale = std::min(screen.x / 1080.f, screen.y / 1920.f);
    const int hidden = static_cast<int>(std::floor(kHeight * scale));

    auto* cover = strip->AddComponent<eng::SceneCover>();
    DrawFrame();
    EXPECT_EQ(cover->CoveredRows(), hidden);
    EXPECT_EQ(renderer.lastFrame().coveredRows, hidden);
    EXPECT_TRUE(pixels == uncovered) << "the cover changed the picture";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"see-through", [&] { image->SetAlpha(0.98f); }},
        {"rounded", [&] { image->SetCornerRadius(20.f); }},
        {"short of the right side",
         [&] {
             rect.SetSizeDelta({-40, 150});
         }},
        {"lifted off the bottom",
         [&] {
             rect.SetAnchoredPosition({0, 12});
         }},
        {"not drawn", [&] { image->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay();
        c.change();
        DrawFrame();
        EXPECT_EQ(cover->CoveredRows(), 0);
        EXPECT_EQ(renderer.lastFrame().coveredRows, 0);
    }
    lay();
    DrawFrame();
    EXPECT_EQ(renderer.lastFrame().coveredRows, hidden);
}

class ClickCount : public eng::Behaviour {
  public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};

TEST_F(UiRender, AMouseClickInTheWindowPressesTheButtonDrawnThere) {
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    auto* object = eng::GameObject::Create("Button", &canvas->transform());
    // Top-left quarter of the screen: window points x 0..270, y 0..480 from the top.
    eng::RectTransform::Of(*object).Place({0, 1}, {0, 1}, {0, 1}, {0, 0}, {540, 960});
    object->AddComponent<eng::Image>();
    auto* counter = eng::GameObject::Create("Counter")->AddComponent<ClickCount>();
    object->AddComponent<eng::Button>()->onClick.Subscribe(counter, &ClickCount::OnClick);
    auto click = [&](int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            testing_sdl::PushMouseButton(*window, type, x, y);
        world->Step(1.f / 60.f);
    };
    click(100, 100);
    EXPECT_EQ(counter->clicks, 1);
    click(100, 700);  // bottom-left: below the button
    click(400, 100);  // top-right: beside it
    EXPECT_EQ(counter->clicks, 1);
}

}  // namespace
