// The canvas drawn through the offscreen GL driver: a rounded button with a label on a dark
// screen, read back and checked pixel by pixel.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"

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

}  // namespace
