// The start-up scene's loading page: drawn through the offscreen GL driver, its progress bar
// shows how far start-up has come.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/loading.h"
#include "saveFolderTest.h"
#include "scenes/loadingScene.h"
#include "scenes/sceneCatalog.h"
#include "servicesSettingsScope.h"

namespace {

using Rgba = std::array<int, 4>;

class loadingScreen : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        // The start-up scene alone: the level it asks for is not there to replace it.
        eng::Scenes::Register(kestrel::loadingScene::kName, kestrel::loadingScene::Build);
        // Consent rules do not apply: start-up goes on once the ad SDK has said so.
        world.LoadNow(kestrel::sceneCatalog::kFirstScene);
    }
    eng::Image* Fill() {
        eng::GameObject* fill = world.activeScene().Find("Fill");
        return fill ? fill->GetComponent<eng::Image>() : nullptr;
    }
    servicesSettingsScope noConsentDialog;
};

TEST_F(loadingScreen, BarFillsAsStartUpGoesOn) {
    ASSERT_TRUE(Fill());
    EXPECT_FLOAT_EQ(Fill()->fillAmount(), 0.f);
    Frame();  // save read, waiting for the ad SDK's word on consent
    EXPECT_FLOAT_EQ(Fill()->fillAmount(), 0.5f);
    for (int i = 0; i < 60; ++i) Frame();  // level asked for (not registered here: we stay)
    ASSERT_EQ(eng::Scenes::ActiveName(), "Loading");
    EXPECT_FLOAT_EQ(Fill()->fillAmount(), 1.f);
    ASSERT_TRUE(kestrel::loading::Instance);
    EXPECT_EQ(kestrel::loading::Instance->problem(), "LEVEL 1 COULD NOT BE LOADED");
}

TEST_F(loadingScreen, BackFromALevelThePageStaysDarkForTheFewFramesOfTheReload) {
    EXPECT_FALSE(world.activeScene().Find("Cover")) << "the first start shows the page at once";
    // Coming back, as from a level: the app-wide services are already up.
    world.LoadNow(kestrel::loadingScene::kName);
    eng::GameObject* cover = world.activeScene().Find("Cover");
    ASSERT_TRUE(cover);
    Frame();
    EXPECT_TRUE(cover->activeSelf());
    for (int i = 0; i < 30; ++i) Frame();  // half a second: a slow load shows the page
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(loadingScreen, DrawsTheFullBarOnTheSky) {
    auto window = eng::Window::Open();
    ASSERT_NE(window, nullptr) << "the offscreen GL window does not open";
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < 60; ++i) Frame();
    std::vector<uint8_t> pixels;
    window->ReadPixels(pixels);
    const glm::ivec2 size = window->drawableSize();
    // Look at it by hand: KESTREL_SCREENSHOT_DIR=/tmp ctest -R loadingScreen
    if (const char* dir = std::getenv("KESTREL_SCREENSHOT_DIR"))
        stbi_write_png((std::string(dir) + "/loadingScreen.png").c_str(), size.x, size.y, 4,
                       pixels.data(), size.x * 4);
    // Screen point in canvas units from the bottom centre, y up.
    auto* canvas = world.activeScene().Find("Loading Canvas")->GetComponent<eng::Canvas>();
    auto at = [&](glm::vec2 fromBottomCentre) {
        const glm::vec2 local = fromBottomCentre - glm::vec2(0.f, canvas->size().y * 0.5f);
        const glm::ivec2 p = glm::ivec2(canvas->CanvasToScreen(local));
        const size_t i = (static_cast<size_t>(size.y - 1 - p.y) * size.x + p.x) * 4;
        return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    auto expectColor = [](const Rgba& actual, const Rgba& expected, const char* where) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual[c], expected[c], 3) << where << " channel " << c;
    };
    expectColor(at({-300.f, 420.f}), {255, 199, 41, 255}, "bar start");
    expectColor(at({300.f, 420.f}), {255, 199, 41, 255}, "bar end");
    expectColor(at({0.f, 300.f}), {41, 133, 237, 255}, "sky below the bar");
}

}  // namespace
