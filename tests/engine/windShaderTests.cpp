// The wind materials drawn offscreen: plants lean with the global wind from their ground up,
// grass fades out past the grass distance, and the debug keyword paints the wind's strength.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/WindShaders.h"
#include "renderFixture.h"

namespace {

using eng::Material;
using eng::ShaderGlobals;

// A red pole 4 m tall on the ground at the origin, seen side-on from 6 m away, wind along +X.
class WindView : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // With fog off and a black background, a pixel that passes Red can only come from a lit
        // red material, not from the surroundings.
        eng::RenderSettings::Current().fog = false;
        eng::GameObject* sun = eng::GameObject::Create("Sun");
        sun->transform().SetLocalEulerAngles({30.f, 20.f, 0.f});
        sun->AddComponent<eng::Light>()->shadows = false;
        eng::GameObject* eye = eng::GameObject::Create("Camera");
        eye->transform().SetLocalPosition({0.f, 2.f, -6.f});
        eye->transform().LookAt({0.f, 2.f, 0.f});
        camera = eye->AddComponent<eng::Camera>();
        camera->clear = eng::Camera::Clear::Color;
        camera->backgroundColor = {0.f, 0.f, 0.f, 1.f};
        pole = Material::Wind({0.9f, 0.1f, 0.1f, 1.f});
        // The direction is set on the material while the strength is the global WindPower, so the
        // tests change the wind without touching the pole.
        pole->SetVector("_WindDirection", {1.f, 0.f, 0.f, 0.f});
        // A height of 4 centred at y = 2 puts the foot at y = 0 and the top at y = 4. The width of
        // 0.3 reaches x = 0.15, so a sample at x = 0.7 hits the background while the pole is
        // straight.
        Shape(pole, {0.f, 2.f, 0.f}, {0.3f, 4.f, 0.3f});
    }
    eng::GameObject* Shape(std::shared_ptr<Material> material, glm::vec3 at, glm::vec3 size) {
        eng::GameObject* go = eng::GameObject::Create("Shape");
        go->transform().SetLocalPosition(at);
        go->transform().SetLocalScale(size);
        go->AddComponent<eng::MeshRenderer>(eng::Primitives::Box(), std::move(material));
        return go;
    }
    // The frame at a world point on the pole's plane.
    Rgba AtWorld(glm::vec3 world) const {
        // The viewport's y runs up from the bottom but At counts down from the top, hence 1 - y: a
        // point at viewport height 0.9 is read at 0.1.
        const glm::vec3 v = camera->WorldToViewportPoint(world, 540.f / 960.f);
        return At(v.x, 1.f - v.y);
    }
    // Red must lead both other channels by more than 40, so shading may darken the pole but grey,
    // black and blue fail: (200, 30, 30) passes, (200, 200, 200) does not.
    static bool Red(const Rgba& c) { return c[0] > 60 && c[0] > c[1] + 40 && c[0] > c[2] + 40; }

    eng::Camera* camera = nullptr;
    std::shared_ptr<Material> pole;
};

TEST_F(WindView, PlantsLeanDownwindFromTheGroundUp) {
    eng::LogCapture log;
    Frame();
    EXPECT_TRUE(Red(AtWorld({0.f, 3.8f, 0.f}))) << "no wind: the pole stands straight";
    EXPECT_FALSE(Red(AtWorld({0.7f, 3.8f, 0.f})));

    ShaderGlobals::SetFloat("WindPower", 25.f);
    Frame();
    EXPECT_FALSE(Red(AtWorld({0.f, 3.8f, 0.f}))) << "its top has left the middle";
    EXPECT_TRUE(Red(AtWorld({0.7f, 3.8f, 0.f}))) << "and leans downwind";
    EXPECT_TRUE(Red(AtWorld({0.f, 0.2f, 0.f}))) << "its foot stays on the ground";
    EXPECT_FALSE(Red(AtWorld({-0.7f, 3.8f, 0.f})));

    // The wind still blows at 25, but the whole pole now lies at or below the material's ground of
    // 4, so it must stand straight again.
    pole->SetFloat("_WindGround", 4.f);
    Frame();
    EXPECT_TRUE(Red(AtWorld({0.f, 3.8f, 0.f}))) << "nothing bends below the material's ground";
    // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(WindView, TheDebugKeywordPaintsTheWindsStrength) {
    Frame();
    ASSERT_TRUE(Red(AtWorld({0.f, 2.f, 0.f})));
    ShaderGlobals::EnableKeyword(eng::WindShaders::kDebugKeyword);
    Frame();
    const Rgba calm = AtWorld({0.f, 2.f, 0.f});
    EXPECT_GT(calm[2], calm[0] + 40) << "no wind reads as calm blue, not the pole's red";
    ShaderGlobals::SetFloat("WindPower", 1.f);
    ShaderGlobals::SetFloat("WindBurstsPower", 0.f);
    Frame();
    // Sampled near the foot because wind is now on and higher parts may have leaned out of the
    // middle.
    const Rgba windy = AtWorld({0.f, 0.3f, 0.f});
    EXPECT_GT(windy[1], windy[2]) << "the base wind without gusts reads green or warmer";
    ShaderGlobals::DisableKeyword(eng::WindShaders::kDebugKeyword);
    Frame();
    EXPECT_TRUE(Red(AtWorld({0.f, 0.3f, 0.f})));
}

TEST_F(WindView, GrassFadesOutTowardTheGrassDistance) {
    pole->color = glm::vec4(0.f);  // out of the way: only the tuft is red
    auto grass = Material::Grass({0.9f, 0.1f, 0.1f, 1.f});
    Shape(grass, {0.f, 0.f, 0.f}, {1.f, 2.f, 1.f});  // 6 m from the camera, centred on the ground
    const struct {
        float distance;
        bool shown;
    } cases[] = {{0.f, false}, {5.f, false}, {8.f, true}, {30.f, true}};
    for (const auto& c : cases) {
        ShaderGlobals::SetFloat("GrassRenderDist", c.distance);
        Frame();
        // The point is on the tuft's near face, half its depth of 1 towards the camera and above
        // the ground. The camera is about 6 m away, so distances 0 and 5 hide the tuft and 8 and
        // 30 show it.
        EXPECT_EQ(Red(AtWorld({0.f, 0.5f, -0.5f})), c.shown) << "grass distance " << c.distance;
    }
}

}  // namespace
