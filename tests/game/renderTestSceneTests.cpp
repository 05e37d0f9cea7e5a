// The "Render Test" scene drawn offscreen: every built-in shader builds, and the frame has
// the course's look where it should (sky above, road below, glowing lava, water).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPreset.h"
#include "scenes/renderTestScene.h"
#include "scenes/sceneCatalog.h"
#include "tests/engine/renderFixture.h"

namespace {

class RenderTestScene : public RenderFixture {
  protected:
    // Reads the pixel where a world point lands. Viewport y grows upwards while At counts from the
    // top, so y is flipped: a point at 0.9 is read at 0.1. The aspect ratio comes from the
    // drawable size, to match the picture that was drawn.
    Rgba AtWorld(glm::vec3 world) const {
        const glm::ivec2 size = window->drawableSize();
        const glm::vec3 v = eng::Camera::Main()->WorldToViewportPoint(
            world, static_cast<float>(size.x) / static_cast<float>(size.y));
        return At(v.x, 1.f - v.y);
    }
};

TEST_F(RenderTestScene, EveryPresetDrawsTheCourseCleanly) {
    kestrel::sceneCatalog::RegisterAll();
    world->LoadNow(kestrel::renderTestScene::kName);
    for (const auto& preset :
         {eng::RenderPreset::Low(), eng::RenderPreset::Medium(), eng::RenderPreset::High()}) {
        renderer->SetPreset(preset);
        // A new capture for each preset, opened after the switch, so a line logged while drawing
        // fails the test under the name of the preset that caused it.
        eng::LogCapture log;
        for (int i = 0; i < 3; ++i) Frame();
        for (const std::string& line : log.lines()) ADD_FAILURE() << preset->name << ": " << line;

        const Rgba sky = At(0.5f, 0.03f), road = At(0.5f, 0.95f);
        // Colours are compared channel against channel with a margin, not with exact values,
        // because the presets may shade the same surface differently.
        EXPECT_GT(sky[2], sky[0] + 20) << preset->name << ": blue sky at the top";
        EXPECT_NEAR(road[0], road[1], 25) << preset->name << ": grey road at the bottom";
        EXPECT_GT(road[2], road[0]) << preset->name;
        const Rgba water = AtWorld({12.f, 0.1f, 24.f});
        EXPECT_GT(water[2], water[0] + 40) << preset->name << ": blue water";
        const Rgba lava = AtWorld({-4.8f, 0.1f, 4.f});
        EXPECT_GT(lava[0], lava[2] + 40) << preset->name << ": red-orange lava";
        EXPECT_GT(renderer->lastFrame().particles, 0) << preset->name << ": lava sparks";
    }
}

}  // namespace
