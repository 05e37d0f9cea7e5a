// Model icons kept in the cache folder: a later run takes the very pixels drawn before, an icon
// of another model or view is drawn, and a damaged file is refused and written anew.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/io/Files.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "gpuPixels.h"
#include "saveFolderTest.h"
#include "scenes/chestPageTemplate.h"
#include "scenes/modelIcon.h"
#include "scenes/sceneCatalog.h"

namespace {

using kestrel::chestPageTemplate;
using kestrel::modelIcon;

constexpr glm::vec3 kView{-0.5f, -0.45f, -1.f};

class ModelIconCache : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
        window = eng::Window::Open();
        ASSERT_NE(window, nullptr) << "the offscreen GL window does not open";
        world.GetOrCreateSystem<eng::Renderer>();
        modelIcon::UseCacheFolder(folder);
    }
    void TearDown() override {
        modelIcon::UseCacheFolder({});
        window.reset();
        saveFolderTest::TearDown();
    }
    // The icon's pixels as the GPU holds them (no CPU copy is left); counts whether it was
    // drawn or taken from the file.
    std::vector<uint8_t> Icon(const char* model, glm::vec3 view = kView) {
        const int drawnBefore = modelIcon::drawnCount(), keptBefore = modelIcon::keptCount();
        const auto sprite = modelIcon::Render({model}, view, 64);
        drawn = modelIcon::drawnCount() - drawnBefore;
        kept = modelIcon::keptCount() - keptBefore;
        ink = sprite->inkRect();
        eng::Texture& texture = *sprite->texture();
        EXPECT_TRUE(texture.pixels().empty()) << model << ": its pixels wait for a first draw";
        return gpuPixels::Of(texture);
    }
    // Saves, and starts over on the folder as the next run does.
    void NextRun() {
        modelIcon::SaveCache();
        eng::Files::DrainWrites();
        modelIcon::UseCacheFolder(folder);
    }

    std::unique_ptr<eng::Window> window;
    int drawn = 0, kept = 0;
    eng::Rect ink;  // of the last icon
};

TEST_F(ModelIconCache, ALaterRunTakesThePixelsDrawnBeforeAndDrawsTheRest) {
    const std::vector<uint8_t> chest = Icon(chestPageTemplate::kChest);
    EXPECT_EQ(drawn, 1);
    const eng::Rect drawnInk = ink;
    EXPECT_LT(drawnInk.size.x * drawnInk.size.y, 64.f * 64.f) << "the ink leaves clear margins";
    NextRun();
    ASSERT_TRUE(std::filesystem::exists(folder / "icons.cache"));
    EXPECT_EQ(Icon(chestPageTemplate::kChest), chest);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(ink.min, drawnInk.min);
    EXPECT_EQ(ink.size, drawnInk.size);
    const std::array others = {std::pair{chestPageTemplate::kOpenChest, kView},
                               std::pair{chestPageTemplate::kChest, -kView}};
    std::vector<std::vector<uint8_t>> drawnOthers;
    for (const auto& [model, view] : others) {
        drawnOthers.push_back(Icon(model, view));
        EXPECT_NE(drawnOthers.back(), chest);
        EXPECT_EQ(drawn, 1) << model;
    }
    // The icon taken from the file freed its pixels; the file written with the new ones
    // still holds it.
    NextRun();
    EXPECT_EQ(Icon(chestPageTemplate::kChest), chest);
    EXPECT_EQ(kept, 1);
    for (size_t i = 0; i < others.size(); ++i) {
        EXPECT_EQ(Icon(others[i].first, others[i].second), drawnOthers[i]);
        EXPECT_EQ(kept, 1) << others[i].first;
    }
}

TEST_F(ModelIconCache, ADamagedFileIsRefusedAndWrittenAnew) {
    ASSERT_TRUE(eng::Files::WriteAtomic(folder / "icons.cache", "not a cache"));
    NextRun();
    const std::vector<uint8_t> chest = Icon(chestPageTemplate::kChest);
    EXPECT_TRUE(log.Contains("icons.cache is of another build or driver, or damaged"));
    EXPECT_EQ(drawn, 1);
    NextRun();
    EXPECT_EQ(Icon(chestPageTemplate::kChest), chest);
    EXPECT_EQ(kept, 1) << "the file written anew holds the icon";
}

}  // namespace
