// The level's air: the environment manager's published wind, the cloud volume's layers and
// draws, and the grass field's patches near the camera.
#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/ShaderGlobals.h"
#include "scenes/grassField.h"
#include "vehicles/CloudsVolume.h"
#include "vehicles/EnvironmentManager.h"

namespace {

using eng::ShaderGlobals;
using kestrel::EnvironmentManager;

constexpr float kFrame = 1.f / 60.f;

class EnvironmentTest : public ::testing::Test {
  protected:
    eng::World world;
};

struct published {
    const char* global;
    // A pointer to member, so one table drives both the checks of the defaults and the edits.
    float EnvironmentManager::*field;
    float byDefault;
};
constexpr published kPublished[] = {
    {"WindPower", &EnvironmentManager::baseWindPower, 3.f},
    {"WindSpeed", &EnvironmentManager::baseWindSpeed, 1.f},
    {"WindBurstsPower", &EnvironmentManager::burstsPower, 0.5f},
    {"WindBurstsSpeed", &EnvironmentManager::burstsSpeed, 5.f},
    {"WindBurstsScale", &EnvironmentManager::burstsScale, 10.f},
    {"MicroPower", &EnvironmentManager::microPower, 0.1f},
    {"MicroSpeed", &EnvironmentManager::microSpeed, 1.f},
    {"MicroFrequency", &EnvironmentManager::microFrequency, 3.f},
    {"GrassRenderDist", &EnvironmentManager::renderDistance, 30.f},
};

TEST_F(EnvironmentTest, PublishesTheNineGlobalsAndTheKeywordEveryFrame) {
    auto* manager = eng::GameObject::Create("Environment")->AddComponent<EnvironmentManager>();
    // Switched on beforehand so that the first step has to clear it; a keyword that was off from
    // the start would prove nothing.
    ShaderGlobals::EnableKeyword(EnvironmentManager::kWindDebugKeyword);  // left from elsewhere
    world.Step(kFrame);
    for (const published& p : kPublished)
        EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat(p.global), p.byDefault) << p.global;
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("_WINDDEBUGVIEW_ON")) << "showWind off clears it";
    // Equal counts mean the manager publishes nothing beyond the table, so a new global needs a
    // row in kPublished.
    EXPECT_EQ(ShaderGlobals::Get().properties().size(), std::size(kPublished));

    // Edited while running: each value reaches its own global on the next frame.
    float value = 10.f;
    // Gives the fields 10 to 18, all different, so two globals fed from each other's field cannot
    // pass.
    for (const published& p : kPublished) manager->*p.field = value++;
    manager->showWind = true;
    world.Step(kFrame);
    value = 10.f;
    for (const published& p : kPublished)
        EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat(p.global), value++) << p.global;
    EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("_WINDDEBUGVIEW_ON"));

    manager->showWind = false;
    world.Step(kFrame);
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("_WINDDEBUGVIEW_ON"));
}

class CloudsTest : public EnvironmentTest {
  protected:
    void SetUp() override {
        sky->transform().SetPosition({10.f, 40.f, -5.f});
        volume->quadMesh = eng::Primitives::Quad();
        volume->cloudsMaterial = eng::Material::Clouds();
    }
    // Order matters: the base's world is constructed before these, and sky must stand above volume
    // because volume's initialiser uses it.
    eng::GameObject* sky = eng::GameObject::Create("Clouds");
    kestrel::CloudsVolume* volume = sky->AddComponent<kestrel::CloudsVolume>();
};

TEST_F(CloudsTest, DefaultsStackFiftyLayersFromAboveToBelowTheObject) {
    // A quarter turn about X swings the quad's Y axis onto world +Z, so the quad lies flat; its
    // 600 scale then runs along Z and its 800 along X.
    const glm::quat flat(glm::vec3(glm::radians(90.f), 0.f, 0.f));
    sky->transform().SetRotation(flat);
    sky->transform().SetLocalScale({800.f, 600.f, 1.f});
    world.Step(kFrame);
    EXPECT_EQ(volume->volumeSamples, 50);
    EXPECT_FLOAT_EQ(volume->volumeSize, 500.f);
    EXPECT_FLOAT_EQ(volume->volumeOffset, 5.f);
    ASSERT_EQ(volume->matrices.size(), 50u);
    for (size_t i = 0; i < volume->matrices.size(); ++i) {
        const glm::mat4& m = volume->matrices[i];
        // The spacing is 500 / (2 * 50) = 5. The top layer sits 25 spacings above the object, at
        // 165, and the fiftieth 49 spacings lower, at -80: one spacing less below the object than
        // above it.
        EXPECT_NEAR(m[3].y, 40.f + 125.f - 5.f * static_cast<float>(i), 1e-3f) << "layer " << i;
        EXPECT_NEAR(m[3].x, 10.f, 1e-4f);
        EXPECT_NEAR(m[3].z, -5.f, 1e-4f);
    }
    EXPECT_NEAR(volume->matrices.back()[3].y, 40.f - 120.f, 1e-3f);
    EXPECT_EQ(volume->matrix, volume->matrices.back()) << "the last layer's transform";
    // Each layer turned and scaled as the object: the quad's X and Y axes.
    const glm::mat4& top = volume->matrices.front();
    EXPECT_NEAR(glm::length(glm::vec3(top[0])), 800.f, 1e-2f);
    EXPECT_NEAR(glm::length(glm::vec3(top[1])), 600.f, 1e-2f);
    EXPECT_NEAR(glm::normalize(glm::vec3(top[1])).z, 1.f, 1e-4f) << "lying flat";
    // The material gets the object's own height and the full volumeSize, although the layers span
    // just 245 of those 500.
    EXPECT_FLOAT_EQ(volume->cloudsMaterial->GetFloat("_cloudsPosition"), 40.f);
    EXPECT_FLOAT_EQ(volume->cloudsMaterial->GetFloat("_cloudsHeight"), 500.f);
}

TEST_F(CloudsTest, AllLayersGoOutAsOneInstancedDrawEveryFrame) {
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(kFrame);
        // Read after each step: 50 instances on the third frame too means the counts start over
        // every frame.
        const eng::Graphics::Counts counts = eng::Graphics::counts();
        EXPECT_EQ(counts.meshDraws, 0) << "no layer drawn a second time on its own";
        EXPECT_EQ(counts.instancedDraws, 1);
        EXPECT_EQ(counts.instances, 50);
    }
}

TEST_F(CloudsTest, FollowsEditsOfTheCountSizeAndHeight) {
    const struct {
        int samples;
        float size;
        // Expected count: samples of 0 or less still give one layer.
        int layers;
        // Expected spacing, size / (2 * layers), with the count after that lower bound: 80 / 2 =
        // 40 for -3 samples.
        float offset;
    } cases[] = {{10, 100.f, 10, 5.f},
                 {1, 500.f, 1, 250.f},
                 {0, 500.f, 1, 250.f},
                 {-3, 80.f, 1, 40.f},
                 {64, 500.f, 64, 500.f / 128.f}};
    for (const auto& c : cases) {
        volume->volumeSamples = c.samples;
        volume->volumeSize = c.size;
        sky->transform().SetPosition({0.f, 12.f, 0.f});
        world.Step(kFrame);
        ASSERT_EQ(volume->matrices.size(), static_cast<size_t>(c.layers)) << c.samples;
        EXPECT_FLOAT_EQ(volume->volumeOffset, c.offset) << c.samples;
        // This comes to a quarter of the size above the object whatever the count: 25 for size
        // 100, 125 for size 500.
        EXPECT_NEAR(volume->matrices.front()[3].y, 12.f + c.offset * c.layers * 0.5f, 1e-3f);
        EXPECT_EQ(eng::Graphics::counts().instances, c.layers);
        EXPECT_FLOAT_EQ(volume->cloudsMaterial->GetFloat("_cloudsPosition"), 12.f);
        EXPECT_FLOAT_EQ(volume->cloudsMaterial->GetFloat("_cloudsHeight"), c.size);
    }
}

TEST_F(CloudsTest, WithoutMeshOrMaterialItDrawsNothing) {
    volume->quadMesh = nullptr;
    world.Step(kFrame);
    EXPECT_EQ(eng::Graphics::counts().instancedDraws, 0);
    EXPECT_EQ(volume->matrices.size(), 50u) << "the layers are still laid out";
}

// Two patches along +Z, a camera before the first looking down the line, and a patch beside it.
class GrassTest : public EnvironmentTest {
  protected:
    void SetUp() override {
        field->material = eng::Material::Grass(glm::vec4(1.f));
        // The camera at z = -10 is about 10 from the first patch and 110 from the second, so
        // distances of 30 and 200 tell them apart. The single tuft added after them is about 25
        // away, inside 30, and must fail on the view alone.
        for (float z : {0.f, 100.f}) {
            std::vector<glm::mat4> tufts;
            for (int i = 0; i < 5; ++i)
                tufts.push_back(glm::translate(glm::mat4(1.f), {static_cast<float>(i), 0.f, z}));
            field->AddPatch(tufts);
        }
        // Within reach, but beside the view.
        field->AddPatch({glm::translate(glm::mat4(1.f), {25.f, 0.f, -9.f})});
        eye->transform().SetPosition({0.f, 2.f, -10.f});
        eye->AddComponent<eng::Camera>();
    }
    int Shown(float grassDistance) {
        // Set before the step, in which the field reads it. The test that calls this creates no
        // environment manager to overwrite the value and no clouds, so the instance count can be
        // compared with the tufts.
        ShaderGlobals::SetFloat("GrassRenderDist", grassDistance);
        world.Step(kFrame);
        EXPECT_EQ(eng::Graphics::counts().instances, field->shownTufts());
        return field->shownTufts();
    }
    kestrel::grassField* field =
        eng::GameObject::Create("Grass")->AddComponent<kestrel::grassField>();
    eng::GameObject* eye = eng::GameObject::Create("Camera");
};

TEST_F(GrassTest, OnlyPatchesInViewWithinTheGrassDistanceAreDrawn) {
    EXPECT_EQ(field->patchCount(), 3);
    EXPECT_EQ(Shown(0.f), 0) << "no grass distance published: no grass";
    EXPECT_EQ(Shown(30.f), 5);
    EXPECT_EQ(Shown(200.f), 10) << "all but the one beside the view";
    EXPECT_EQ(eng::Graphics::counts().instancedDraws, 1) << "one draw for every shown patch";
    // Now 50 from the second patch and 150 from the first, both within 200, so the view direction
    // alone hides them. After the turn a distance of 60 reaches just the second.
    eye->transform().SetPosition({0.f, 2.f, 150.f});
    EXPECT_EQ(Shown(200.f), 0) << "both patches behind the camera";
    eye->transform().SetRotation(glm::quat(glm::vec3(0.f, glm::radians(180.f), 0.f)));
    EXPECT_EQ(Shown(60.f), 5) << "turned round: the nearer one";
}

// A run that never draws (headless) does none of the level air's per-frame work.
TEST_F(GrassTest, ARunThatNeverDrawsSkipsCullingLayersAndGlobals) {
    auto* manager = eng::GameObject::Create("Environment")->AddComponent<EnvironmentManager>();
    auto* clouds = eng::GameObject::Create("Clouds")->AddComponent<kestrel::CloudsVolume>();
    clouds->quadMesh = eng::Primitives::Quad();
    clouds->cloudsMaterial = eng::Material::Clouds();
    // Put in place by hand because the manager does not publish while drawing is off; otherwise a
    // missing distance could explain the empty field.
    ShaderGlobals::SetFloat("GrassRenderDist", 200.f);
    // Keeps the distance at 200 once the manager publishes again; its default of 30 would leave 5
    // tufts, not 10.
    manager->renderDistance = 200.f;
    manager->baseWindPower = 7.f;
    eng::Graphics::SetDrawing(false);
    world.Step(kFrame);
    // Drawing is a static switch, so it goes back on before the checks and no later test inherits
    // it.
    eng::Graphics::SetDrawing(true);
    EXPECT_EQ(field->shownTufts(), 0);
    EXPECT_TRUE(clouds->matrices.empty());
    EXPECT_EQ(eng::Graphics::counts().instancedDraws, 0);
    EXPECT_NE(ShaderGlobals::GetFloat("WindPower"), 7.f);

    world.Step(kFrame);
    EXPECT_EQ(field->shownTufts(), 10);
    EXPECT_EQ(clouds->matrices.size(), 50u);
    EXPECT_EQ(eng::Graphics::counts().instancedDraws, 2);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("WindPower"), 7.f);
}

}  // namespace
