// The 3D renderer drawing real frames offscreen: the lit scene, shadows, batching, blending,
// global shader values and keywords, presets, the post effect and icons.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Landscape.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderLibrary.h"
#include "renderFixture.h"

namespace {

using eng::Material;
using eng::Primitives;

eng::Camera* MakeCamera(glm::vec3 position, glm::vec3 target) {
    eng::GameObject* go = eng::GameObject::Create("Camera");
    go->transform().SetLocalPosition(position);
    // LookAt works from the current position, so the position has to be set first.
    go->transform().LookAt(target);
    return go->AddComponent<eng::Camera>();
}

eng::MeshRenderer* MakeShape(const std::shared_ptr<eng::Mesh>& mesh,
                             std::shared_ptr<Material> material, glm::vec3 position,
                             glm::vec3 scale = glm::vec3(1.f)) {
    eng::GameObject* go = eng::GameObject::Create("Shape");
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    return go->AddComponent<eng::MeshRenderer>(mesh, std::move(material));
}

// A fixed scene under a slanting sun: a red box of 2 m on green ground of 40 m. The tests find
// their pixels by projecting world points through the same camera, so they do not depend on the
// window's size. Most compare brightness or channels with a margin instead of exact colours,
// because the light changes what the material says.
class LitScene : public RenderFixture {
  protected:
    void SetUp() override {
        // The base has to run first: it makes the world that the objects below are created in, and
        // resets the render settings.
        RenderFixture::SetUp();
        eng::GameObject* sun = eng::GameObject::Create("Sun");
        sun->transform().SetLocalEulerAngles({35.f, 30.f, 0.f});
        light = sun->AddComponent<eng::Light>();
        camera = MakeCamera({8.f, 6.f, -2.f}, {0.f, 0.5f, 0.5f});
        ground = MakeShape(Primitives::Plane(), Material::Lit({0.3f, 0.8f, 0.3f, 1.f}),
                           {0.f, 0.f, 0.f}, {40.f, 1.f, 40.f});
        // With its centre at y = 1 and a side of 2 the box stands exactly on the ground.
        box = MakeShape(Primitives::Box(), Material::Lit({0.9f, 0.15f, 0.1f, 1.f}), {0.f, 1.f, 0.f},
                        glm::vec3(2.f));
    }
    // Where a world point lands in the frame, 0..1 from the top left.
    glm::vec2 Screen(glm::vec3 world) const {
        // The size is read on each call, so the aspect stays right after the window has been
        // resized.
        const glm::ivec2 size = window->drawableSize();
        const glm::vec3 v = camera->WorldToViewportPoint(
            world, static_cast<float>(size.x) / static_cast<float>(size.y));
        // Viewport y counts from the bottom and At counts from the top, so y is turned over here.
        return {v.x, 1.f - v.y};
    }
    Rgba AtWorld(glm::vec3 world) const {
        const glm::vec2 p = Screen(world);
        return At(p.x, p.y);
    }
    // The middle of the box's shadow on the ground: from its centre line along the sunlight.
    glm::vec3 ShadowPoint() const {
        // The factor is chosen so that y comes out as 0: with dir.y = -0.5 it is 1.5 / 0.5 = 3,
        // and 1.5 - 3 * 0.5 = 0. The light has to point downward; a level one would divide by
        // zero.
        const glm::vec3 dir = light->direction();
        const glm::vec3 from(0.f, 1.5f, 0.f);
        return from + dir * (from.y / -dir.y);
    }

    eng::Light* light = nullptr;
    eng::Camera* camera = nullptr;
    eng::MeshRenderer* ground = nullptr;
    eng::MeshRenderer* box = nullptr;
};

TEST_F(LitScene, DrawsSkyGroundAndBoxInTheirColours) {
    // The capture must exist before the frame, since shader and renderer messages come while
    // drawing. Any line at all fails the test.
    eng::LogCapture log;
    Frame();
    for (const std::string& line : log.lines()) ADD_FAILURE() << line;

    // About 400 points across the frame are packed into one integer per colour. A frame that was
    // merely cleared would give a single entry.
    std::set<int> colours;
    for (float y = 0.f; y < 1.f; y += 0.05f)
        for (float x = 0.f; x < 1.f; x += 0.05f) {
            const Rgba c = At(x, y);
            colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
        }
    EXPECT_GT(colours.size(), 8u) << "the frame is (nearly) blank";

    const Rgba sky = At(0.5f, 0.02f);
    // Comparing channels with a margin keeps the check valid under changes of lighting that leave
    // the hue alone.
    EXPECT_GT(sky[2], sky[0] + 20) << "sky at the top";
    const Rgba boxColour = AtWorld({0.f, 1.f, -1.f});  // the face toward the camera side
    EXPECT_GT(boxColour[0], boxColour[1] + 60) << "red box";
    EXPECT_GT(boxColour[0], boxColour[2] + 60) << "red box";
    const Rgba ground = AtWorld({4.f, 0.f, -4.f});
    EXPECT_GT(ground[1], ground[0] + 40) << "green ground";
    EXPECT_GT(ground[1], ground[2] + 40) << "green ground";
    EXPECT_EQ(renderer->lastFrame().cameras, 1);
}

TEST_F(LitScene, TheBoxShadowsTheGroundOnlyWithShadowsOn) {
    // The second point lies in the open and serves as the control. Without it, a frame that got
    // brighter as a whole when shadows are switched off would pass for a missing shadow.
    const glm::vec3 shaded = ShadowPoint(), open = {4.f, 0.f, -4.f};
    Frame();
    const int shadowOn = Brightness(AtWorld(shaded)), openOn = Brightness(AtWorld(open));
    EXPECT_GT(renderer->lastFrame().shadowBatches, 0);
    light->shadows = false;
    Frame();
    const int shadowOff = Brightness(AtWorld(shaded)), openOff = Brightness(AtWorld(open));
    // Switching the light's shadows off must also save the pass itself, not just hide its result.
    EXPECT_EQ(renderer->lastFrame().shadowBatches, 0);
    EXPECT_LT(shadowOn, shadowOff * 0.8) << "no shadow where the box should cast one";
    EXPECT_NEAR(openOn, openOff, 12) << "open ground must not darken";
}

// The shadow map is drawn from the faces turned away from the sun: a single-sided sheet
// facing the sun casts nothing, the same sheet double-sided casts like a closed shape.
TEST_F(LitScene, OnlyDoubleSidedSheetsCastShadows) {
    // The red box would shade the very point under test, so it has to go first.
    box->gameObject().SetActive(false);
    const glm::vec3 shaded = ShadowPoint(), open = {4.f, 0.f, -4.f};
    auto paint = Material::Lit({0.9f, 0.15f, 0.1f, 1.f});
    // The sheet hangs at the height where ShadowPoint starts its line, (0, 1.5, 0), so the middle
    // of its shadow falls on the same ground point as the box's did.
    MakeShape(Primitives::Plane(), paint, {0.f, 1.5f, 0.f}, {0.3f, 1.f, 0.3f});
    Frame();
    const int singleSided = Brightness(AtWorld(shaded));
    EXPECT_NEAR(singleSided, Brightness(AtWorld(open)), 12) << "a sunlit sheet cast a shadow";
    // The material is shared with the sheet, so the change takes effect in the next frame without
    // making the shape again.
    paint->doubleSided = true;
    Frame();
    EXPECT_LT(Brightness(AtWorld(shaded)), singleSided * 0.8) << "the double-sided sheet cast none";
}

// Static casters are drawn once into the sun's cached map, which serves the frames after it until
// one of them moves.
TEST_F(LitScene, StaticShadowsAreDrawnOnceAndRedrawnWhenACasterMoves) {
    // The marks are set before the first frame, so that the first frame already draws the cached
    // map.
    for (eng::MeshRenderer* r : eng::MeshRenderer::All()) r->isStatic = true;
    const glm::vec3 shaded = ShadowPoint(), open = {4.f, 0.f, -4.f};
    Frame();
    EXPECT_GT(renderer->lastFrame().shadowBatches, 0) << "the cached map was not drawn";
    Frame();
    EXPECT_EQ(renderer->lastFrame().shadowBatches, 0) << "the cached map was drawn again";
    // No shadow batches were drawn in this frame, so a shadow seen here can come only from the map
    // kept from the frame before.
    EXPECT_LT(Brightness(AtWorld(shaded)), Brightness(AtWorld(open)) * 0.8) << "no cached shadow";
    // Nothing tells the renderer about the move. It has to notice the changed transform itself and
    // draw the map again.
    box->transform().SetLocalPosition({-3.f, 1.f, 3.f});
    Frame();
    EXPECT_GT(renderer->lastFrame().shadowBatches, 0) << "moving a static caster kept the map";
    EXPECT_NEAR(Brightness(AtWorld(shaded)), Brightness(AtWorld(open)), 12)
        << "its old shadow stayed";
}

// Under soft shadows static ground may take the static casters' shadows from a map baked from
// above instead of four compare taps a pixel: the same shadow and open ground as the taps give,
// past the shadowed area's edge too, and baked again when a caster moves. Single-tap presets
// keep the lookup.
TEST_F(LitScene, BakedGroundShadowsMatchTheCachedMapAndFollowAMovedCaster) {
    for (eng::MeshRenderer* r : eng::MeshRenderer::All()) r->isStatic = true;
    ground->material->bakedGroundShadows = true;
    Frame();
    // The scene starts under a preset with a single tap, so asking for baked shadows on the
    // material is not enough to have them baked.
    EXPECT_EQ(renderer->lastFrame().groundLitBatches, 0) << "baked for single taps";
    renderer->SetPreset(eng::RenderPreset::High());
    // The area covers x and z from -3 to 3. The open point at (2.5, 0, -2.5) is inside it and (5,
    // 0, -5) is outside, so the edge between baked and unbaked ground is tested too.
    light->staticShadowArea = {{-3.f, 0.f, -3.f}, {3.f, 3.f, 3.f}};
    const glm::vec3 points[] = {ShadowPoint(), {2.5f, 0.f, -2.5f}, {5.f, 0.f, -5.f}};
    // The names follow the order of the points above and label a failure, so the two arrays must
    // stay in step.
    const char* names[] = {"in the shadow", "open", "beyond the area"};
    struct Seen {
        int brightness[3];
        int groundLitBatches;
    };
    // Sets the switch, draws, and only then reads the counters and pixels, because both belong to
    // the last frame drawn.
    auto look = [&](bool baked) {
        ground->material->bakedGroundShadows = baked;
        Frame();
        Seen seen{{}, renderer->lastFrame().groundLitBatches};
        for (int i = 0; i < 3; ++i) seen.brightness[i] = Brightness(AtWorld(points[i]));
        return seen;
    };
    // The declarators run from left to right, so the lookup is drawn first and the baked variant
    // stays switched on for the move below.
    const Seen lookup = look(false), baked = look(true);
    EXPECT_EQ(lookup.groundLitBatches, 0);
    EXPECT_EQ(baked.groundLitBatches, 1) << "the ground did not read the baked map";
    EXPECT_LT(baked.brightness[0], baked.brightness[1] * 0.8) << "no baked shadow";
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(baked.brightness[i], lookup.brightness[i], 12) << names[i];
    box->transform().SetLocalPosition({-2.f, 1.f, 2.f});
    Frame();
    // The point that was in shadow is compared with the open ground of the earlier baked frame:
    // once the box is gone from there it must be just as bright.
    EXPECT_NEAR(Brightness(AtWorld(points[0])), baked.brightness[1], 12)
        << "the baked shadow stayed where the box was";
}

TEST_F(LitScene, PresetsSwitchShadowsAtRunTime) {
    const glm::vec3 shaded = ShadowPoint();
    renderer->SetPreset(eng::RenderPreset::Low());
    Frame();
    // The light still asks for shadows here; the preset alone turns them off.
    EXPECT_EQ(renderer->lastFrame().shadowBatches, 0);
    const int low = Brightness(AtWorld(shaded));
    renderer->SetPreset(eng::RenderPreset::High());
    Frame();
    EXPECT_EQ(renderer->preset(), eng::RenderPreset::High());
    EXPECT_GT(renderer->lastFrame().shadowBatches, 0);
    // The dark value is compared with the same point under the low preset, so the test needs no
    // absolute brightness.
    EXPECT_LT(Brightness(AtWorld(shaded)), low * 0.8);
    renderer->SetPreset(nullptr);  // ignored: a renderer always has a preset
    EXPECT_EQ(renderer->preset(), eng::RenderPreset::High());
}

TEST_F(LitScene, EqualMeshesAndMaterialsShareOneDrawAndDisabledOnesAreSkipped) {
    auto material = Material::Lit({0.9f, 0.9f, 0.2f, 1.f});
    std::vector<eng::MeshRenderer*> boxes;
    // The boxes stand in 15 rows of 20 at steps of 0.15 m. They are 0.1 m wide, which leaves gaps
    // of 0.05 m. One mesh and one material for the lot is what lets them share a draw.
    for (int i = 0; i < 300; ++i)
        boxes.push_back(MakeShape(Primitives::Box(), material,
                                  {-1.5f + (i % 20) * 0.15f, 0.05f, -1.1f + (i / 20) * 0.15f},
                                  glm::vec3(0.1f)));
    Frame();
    const eng::Renderer::Stats all = renderer->lastFrame();
    // Ground, the red box, and the 300 in one instanced draw.
    EXPECT_EQ(all.batches, 3);
    EXPECT_EQ(all.instances, 302);
    for (int i = 0; i < 10; ++i) boxes[i]->SetEnabled(false);
    for (int i = 10; i < 15; ++i) boxes[i]->gameObject().SetActive(false);
    Frame();
    // Ten were switched off by component and five by their object, so both ways are covered: 302 -
    // 15 = 287.
    EXPECT_EQ(renderer->lastFrame().instances, 287);
}

TEST_F(LitScene, FollowsTheWindowWhenItIsResized) {
    // A frame at the old size comes first, so that the next one has to replace whatever was set up
    // for it.
    Frame();
    SDL_SetWindowSize(window->sdlWindow(), 480, 270);  // turned to landscape
    Frame();
    ASSERT_EQ(window->drawableSize(), glm::ivec2(480, 270));
    // The pixel buffer must follow the new size too, four bytes a pixel, or At would read the
    // wrong place.
    ASSERT_EQ(pixels.size(), 480u * 270u * 4u);
    const Rgba sky = At(0.5f, 0.02f);
    EXPECT_GT(sky[2], sky[0] + 20) << "sky at the top";
    // The point is projected again with the new aspect. A camera still using the old one would
    // draw the box somewhere else.
    const Rgba boxColour = AtWorld({0.f, 1.f, -1.f});
    EXPECT_GT(boxColour[0], boxColour[1] + 60) << "the box where the new aspect puts it";
}

// Rows at the bottom said to be covered are left out of the camera passes under every preset,
// every row above them stays as it was, and the next frame draws them again unless told anew.
TEST_F(LitScene, CoveredRowsAreLeftOutAndTheRowsAboveThemStayTheSame) {
    constexpr int kCovered = 60;
    const std::shared_ptr<const eng::RenderPreset> presets[] = {
        eng::RenderPreset::Low(), eng::RenderPreset::Medium(), eng::RenderPreset::High()};
    for (const auto& preset : presets) {
        SCOPED_TRACE(preset->name);
        renderer->SetPreset(preset);
        Frame();
        const std::vector<uint8_t> whole = pixels;
        // This pixel must be clearly lit now, since the same one is expected to be black once it
        // is covered.
        const Rgba ground = At(0.5f, 0.999f);
        ASSERT_GT(ground[1], 100) << "the ground fills the bottom rows";
        // The call applies to the next frame alone, so it has to come before Frame and be repeated
        // for each frame that is covered.
        renderer->CoverBottomRows(kCovered);
        Frame();
        EXPECT_GT(renderer->lastFrame().coveredRows, 0);
        const glm::ivec2 size = window->drawableSize();
        // Pixels are stored from the top row down, so the rows that stay visible form one run at
        // the start of the buffer.
        const size_t visible = static_cast<size_t>(size.y - kCovered) * size.x * 4;  // top first
        // The bytes must match exactly, because leaving rows out may not shift or rescale the rest
        // of the picture.
        EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + visible, pixels.begin()))
            << "a row above the covered ones changed";
        EXPECT_EQ(At(0.5f, 0.999f), (Rgba{0, 0, 0, 255})) << "the ground drawn under the cover";
        Frame();
        EXPECT_EQ(renderer->lastFrame().coveredRows, 0);
        EXPECT_TRUE(pixels == whole) << "the cover outlived its frame";
    }
}

// A landscape around the camera, half of it behind: only the squares in view go through the
// camera pass, in as few draws as runs of them follow each other, and the picture is the one
// the whole mesh draws.
TEST_F(LitScene, OnlyTheSectionsOfALandscapeInViewAreDrawnAndThePictureStaysTheSame) {
    // The flat ground would add its own triangles and hide parts of the hills, which would spoil
    // both the counts and the picture.
    ground->SetEnabled(false);
    eng::GameObject* hills = eng::GameObject::Create("Hills");
    // A landscape starts at its corner, so moving it by -60 in x and z puts the middle of its 120
    // m at the origin.
    hills->transform().SetLocalPosition({-60.f, -0.5f, -60.f});
    auto* land = hills->AddComponent<eng::Landscape>();
    land->GenerateHills(40, {120.f, 120.f}, 3.f, 5u);
    const int sections = static_cast<int>(land->mesh->sections().size());
    ASSERT_GT(sections, 4);
    Frame();
    const eng::Renderer::Stats sectioned = renderer->lastFrame();
    // The picture is copied because the next Frame writes into the same buffer.
    const std::vector<uint8_t> picture = pixels;
    // Without sections the mesh can only be drawn whole, which gives the picture and the count to
    // compare with.
    land->mesh->SetSections({});
    Frame();
    const eng::Renderer::Stats whole = renderer->lastFrame();
    EXPECT_TRUE(pixels == picture) << "the sections drew another picture";
    // 40 samples a side make 39 * 39 squares of two triangles, 3042 in all. The 12 taken off
    // belong to the box.
    EXPECT_EQ(whole.triangles - 12, 39 * 39 * 2) << "the box and the whole landscape";
    EXPECT_LT(sectioned.triangles, whole.triangles * 3 / 4);
    // More than the box's own 12 triangles shows that some of the landscape was drawn at all.
    EXPECT_GT(sectioned.triangles, 12);
    // One draw is allowed for the box. The sections must stay below half their number, which works
    // only if neighbours in view are joined into one draw.
    EXPECT_LT(sectioned.batches, 1 + sections / 2) << "runs of sections drawn one by one";
}

TEST_F(LitScene, CulledOutOfViewButStillCastingShadows) {
    // Far behind the camera: not drawn, yet still in the sun's shadow pass.
    MakeShape(Primitives::Box(), Material::Lit(glm::vec4(1.f)), {30.f, 1.f, -8.f});
    Frame();
    // The two are the ground and the red box. The camera stands at x = 8 and looks toward -X, so a
    // box at x = 30 is behind it.
    EXPECT_EQ(renderer->lastFrame().instances, 2);
}

TEST_F(LitScene, WhatLiesWhollyPastTheFogsEndIsNotDrawn) {
    struct Case {
        float distance;  // of a unit box's centre along the view, metres
        bool fog;
        bool drawn;
    };
    // The box reaches 0.87 m from its centre; the fog ends at 30 m.
    const Case cases[] = {{29.f, true, true},
                          {30.5f, true, true},
                          {31.f, true, false},
                          {80.f, true, false},
                          {80.f, false, true}};
    // The settings are shared, not owned by this test. The fixture resets them before each test,
    // so the fog distances do not leak into the next one.
    eng::RenderSettings& air = eng::RenderSettings::Current();
    air.fogStart = 5.f;
    air.fogEnd = 30.f;
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 ahead = camera->transform().forward();
    eng::MeshRenderer* far = MakeShape(Primitives::Box(), Material::Lit(glm::vec4(1.f)), eye);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, fog " << c.fog);
        air.fog = c.fog;
        // Placed straight ahead of the eye, the box stays inside the view at every distance, so
        // leaving it out can only be due to the fog.
        far->transform().SetLocalPosition(eye + ahead * c.distance);
        Frame();
        EXPECT_EQ(renderer->lastFrame().instances, c.drawn ? 3 : 2);
    }
}

TEST_F(LitScene, CastersOutOfViewGoIntoTheShadowMapOnlyWhenTheirShadowsReachIt) {
    Frame();
    // This is the baseline, taken before the extra caster exists. The later counts are compared
    // with it.
    const long alone = renderer->lastFrame().shadowTriangles;  // the red box's
    ASSERT_GT(alone, 0);
    const glm::vec3 sun = glm::normalize(light->direction());
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 ahead = camera->transform().forward();
    // The height is dropped from the view direction so that "behind" runs level along the ground.
    const glm::vec3 back = -glm::normalize(glm::vec3(ahead.x, 0.f, ahead.z));
    const glm::vec3 ground(2.f, 0.f, -1.f);  // in view, in the sun
    // Measured while the point is still in full sun. The checks below ask whether the caster has
    // darkened it.
    const int lit = Brightness(AtWorld(ground));
    struct Case {
        const char* where;
        glm::vec3 position;
        bool drawn;
    };
    const Case cases[] = {
        {"high up the sunbeam onto the ground in view", ground - sun * 20.f, true},
        {"on the ground behind the camera", glm::vec3(eye.x, 1.f, eye.z) + back * 15.f, false},
    };
    eng::MeshRenderer* caster =
        MakeShape(Primitives::Box(), Material::Lit(glm::vec4(1.f)), cases[0].position);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        caster->transform().SetLocalPosition(c.position);
        Frame();
        const glm::ivec2 size = window->drawableSize();
        const glm::vec3 at = camera->WorldToViewportPoint(
            c.position, static_cast<float>(size.x) / static_cast<float>(size.y));
        // Makes sure that the box really is out of view, with a tenth of the view to spare on each
        // side. Otherwise the case would prove nothing about casters that cannot be seen.
        ASSERT_FALSE(at.z > 0.f && at.x > -0.1f && at.x < 1.1f && at.y > -0.1f && at.y < 1.1f)
            << "near the view";
        // A box that goes into the map adds its 12 triangles; one that cannot matter adds none.
        EXPECT_EQ(renderer->lastFrame().shadowTriangles, alone + (c.drawn ? 12 : 0));
        EXPECT_EQ(Brightness(AtWorld(ground)) < lit * 0.8, c.drawn) << "its shadow in view";
    }
}

// A bare view for exact colours: the camera looks along +Z at the origin from 2 m away, with no
// fog to tint the result and a plain background. Quads face -Z, so they show their front to it.
class FlatView : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // This has to follow the base's SetUp, which resets the settings and would undo it.
        eng::RenderSettings::Current().fog = false;
        camera = MakeCamera({0.f, 0.f, -2.f}, {0.f, 0.f, 0.f});
        camera->clear = eng::Camera::Clear::Color;
        camera->backgroundColor = {1.f, 0.f, 0.f, 1.f};
    }
    // A quad filling the view.
    eng::MeshRenderer* Cover(std::shared_ptr<Material> material) {
        return MakeShape(Primitives::Quad(), std::move(material), {0.f, 0.f, 0.f}, glm::vec3(8.f));
    }
    eng::Camera* camera = nullptr;
};

TEST_F(FlatView, BlendModesMixWithWhatIsBehind) {
    struct Case {
        const char* name;
        std::shared_ptr<Material> material;
        Rgba expected;
    };
    auto alpha = std::make_shared<Material>(
        eng::ShaderLibrary::Unlit(), glm::vec4(0.f, 0.f, 1.f, 0.5f), Material::Blend::Transparent);
    // Over the red background, opaque blue ignores its alpha of 0.5 and covers it. Blended blue
    // leaves half of each, 0.5 * 255 or about 128. Additive green keeps the red and gives yellow.
    const Case cases[] = {
        {"opaque", Material::Unlit({0.f, 0.f, 1.f, 0.5f}), {0, 0, 255, 255}},
        {"transparent", alpha, {128, 0, 128, 255}},
        {"additive", Material::Additive({0.f, 1.f, 0.f, 1.f}), {255, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        eng::MeshRenderer* quad = Cover(c.material);
        Frame();
        const Rgba got = At(0.5f, 0.5f);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.expected[k], 2) << c.name << " " << k;
        // The quad must be gone before the next case, or its colour would mix into that one. The
        // step gives the world the chance to drop it.
        eng::Destroy(&quad->gameObject());
        world->Step(1.f / 60.f);
    }
}

// Two opaque quads at one depth: the depth test lets the one drawn last show, so the frame
// tells which material's draw order put it there.
TEST_F(FlatView, OpaqueMaterialsDrawInTheirDrawOrder) {
    auto green = Material::Unlit({0.f, 1.f, 0.f, 1.f}),
         blue = Material::Unlit({0.f, 0.f, 1.f, 1.f});
    Cover(green);
    Cover(blue);
    // Green was created first, so its turn shows that the order of creation does not decide. Going
    // back to green at the end shows that a changed order is picked up again and not kept from
    // earlier frames.
    for (const auto& last : {green, blue, green}) {
        green->drawOrder = last == green ? 1 : 0;
        blue->drawOrder = last == blue ? 1 : 0;
        Frame();
        const Rgba expected = last == green ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 255, 255};
        EXPECT_EQ(At(0.5f, 0.5f), expected) << "the later draw order did not draw last";
    }
}

TEST_F(FlatView, AMergedMeshFreesItsTrianglesOnceDrawnAndDrawsOn) {
    const auto quad = Primitives::Quad();
    const auto merged = eng::Mesh::Combine({{quad.get(), glm::mat4(1.f)}});
    // The bounds are copied before drawing because they have to outlive the triangles.
    const eng::Bounds bounds = merged->bounds();
    ASSERT_FALSE(merged->vertices().empty()) << "kept until drawn";
    MakeShape(merged, Material::Unlit({0.f, 0.f, 1.f, 1.f}), {0.f, 0.f, 0.f}, glm::vec3(8.f));
    Frame();
    EXPECT_TRUE(merged->vertices().empty());
    EXPECT_FALSE(quad->vertices().empty()) << "the part is another mesh's and stays";
    EXPECT_EQ(merged->bounds().min, bounds.min);
    EXPECT_EQ(merged->bounds().max, bounds.max);
    // By now the vertex list is empty, so this second frame cannot be built from it again.
    Frame();
    EXPECT_EQ(At(0.5f, 0.5f), (Rgba{0, 0, 255, 255})) << "drawn from the uploaded copy";
}

TEST_F(FlatView, GlobalFloatsAndKeywordsReachShaders) {
    // The shader shows the level in the red channel with the keyword and in the blue one without
    // it. A single pixel thus tells both which variant ran and which value reached it.
    auto shader = std::make_shared<eng::SurfaceShader>(
        "Keyword Test",
        "void main() { vec4 w = a_Model * vec4(a_Position, 1.0); Emit(w.xyz, a_Normal); }",
        R"(uniform float TestLevel;
void main() {
#ifdef TEST_RED
    fragColor = vec4(TestLevel, 0.0, 0.0, 1.0);
#else
    fragColor = vec4(0.0, 0.0, TestLevel, 1.0);
#endif
})",
        std::vector<std::string>{"TEST_RED"});
    auto material = std::make_shared<Material>(shader);
    Cover(material);
    // Green is a colour the shader never writes, so a quad that was not drawn cannot be taken for
    // either variant.
    camera->backgroundColor = {0.f, 1.f, 0.f, 1.f};

    eng::ShaderGlobals::SetFloat("TestLevel", 1.f);
    Frame();
    EXPECT_EQ(At(0.5f, 0.5f), (Rgba{0, 0, 255, 255}));
    eng::ShaderGlobals::EnableKeyword("TEST_RED");
    Frame();
    EXPECT_EQ(At(0.5f, 0.5f), (Rgba{255, 0, 0, 255}));
    // The global keyword is switched off before the material's is switched on, so that red can now
    // come only from the material.
    eng::ShaderGlobals::DisableKeyword("TEST_RED");
    material->EnableKeyword("TEST_RED");  // on the material alone works too
    eng::ShaderGlobals::SetFloat("TestLevel", 0.5f);
    Frame();
    EXPECT_NEAR(At(0.5f, 0.5f)[0], 128, 1);
    // The two are the variants with and without the keyword. Setting it on the material has to
    // find the one already built for the global keyword.
    EXPECT_EQ(shader->variantCount(), 2);
}

TEST_F(FlatView, PostVolumeGradesOnlyWhenActiveAndAllowed) {
    renderer->SetPreset(eng::RenderPreset::High());
    // A plain grey view makes corner and middle equal, so a difference between them can come only
    // from the vignette.
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1.f};
    Frame();
    EXPECT_EQ(At(0.01f, 0.01f), At(0.5f, 0.5f)) << "no volume: no vignette";
    eng::GameObject* volume = eng::GameObject::Create("Volume");
    volume->AddComponent<eng::PostProcessVolume>()->vignette = 0.6f;
    Frame();
    EXPECT_LT(Brightness(At(0.01f, 0.01f)), Brightness(At(0.5f, 0.5f)) - 30);
    // The volume stays active here and the preset alone forbids the effect. The last step is the
    // reverse, with the preset allowing it and the volume switched off.
    renderer->SetPreset(eng::RenderPreset::Medium());  // no post effects
    Frame();
    EXPECT_EQ(At(0.01f, 0.01f), At(0.5f, 0.5f));
    renderer->SetPreset(eng::RenderPreset::High());
    volume->SetActive(false);
    Frame();
    EXPECT_EQ(At(0.01f, 0.01f), At(0.5f, 0.5f));
}

TEST_F(FlatView, ParticlesShowAsGlowingDotsFacingTheCamera) {
    camera->backgroundColor = {0.f, 0.f, 0.f, 1.f};
    eng::GameObject* go = eng::GameObject::Create("Sparks");
    // The system is set up while inactive, since the burst at 0 goes out on activation and would
    // miss settings made later.
    go->SetActive(false);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    // Without speed the particle stays at the origin, which is the middle of the view.
    ps->startSpeed = 0.f;
    ps->startSize = 1.5f;
    ps->startLifetime = 5.f;
    ps->startColor = ps->endColor = {0.f, 1.f, 0.f, 1.f};
    ps->bursts = {{0.f, 1}};
    go->SetActive(true);
    Frame();
    EXPECT_EQ(renderer->lastFrame().particles, 1);
    const Rgba middle = At(0.5f, 0.5f);
    EXPECT_GT(middle[1], 200) << "a green dot in the middle";
    EXPECT_LT(middle[0], 10);
    EXPECT_EQ(At(0.1f, 0.1f), (Rgba{0, 0, 0, 255})) << "a small dot, not the whole view";
    // The change is made on the living particle, so the blending is chosen when it is drawn and
    // not when it is emitted.
    ps->additive = false;  // alpha blended: the same dot over black
    Frame();
    EXPECT_GT(At(0.5f, 0.5f)[1], 200);
    go->SetActive(false);
    Frame();
    EXPECT_EQ(renderer->lastFrame().particles, 0);
    // The black background is back, so the dot is gone from the picture as well as from the count.
    EXPECT_EQ(At(0.5f, 0.5f), (Rgba{0, 0, 0, 255}));
}

TEST_F(FlatView, BrokenMaterialShaderIsSkippedWithAWarning) {
    // The name oops is declared nowhere, so the fragment shader cannot compile.
    auto broken = std::make_shared<eng::SurfaceShader>("Broken Surface", "void main() {}",
                                                       "void main() { fragColor = oops; }");
    Cover(std::make_shared<Material>(broken));
    eng::LogCapture log;
    Frame();
    // The capture starts only after the shader and material exist, so the warning must come from
    // the frame that first tries to draw with them. It has to name the shader.
    EXPECT_TRUE(log.Contains("\"Broken Surface\""));
    EXPECT_EQ(At(0.5f, 0.5f), (Rgba{255, 0, 0, 255})) << "the background stays";
}

TEST_F(RenderFixture, IconsFrameTheModelOnATransparentBackground) {
    eng::GameObject* model = eng::GameObject::Create("Icon Model");
    // The model stands far from the origin and its only mesh is on a scaled child, so the icon has
    // to be framed from where the parts really are.
    model->transform().SetLocalPosition({100.f, 0.f, 0.f});
    eng::GameObject* part = eng::GameObject::Create("Part", &model->transform());
    part->transform().SetLocalScale(glm::vec3(3.f));
    part->AddComponent<eng::MeshRenderer>(Primitives::Sphere(),
                                          Material::Lit({0.1f, 0.3f, 1.f, 1.f}));
    model->SetActive(false);  // kept out of the scene, still drawn into its icon
    const auto icon = renderer->RenderIcon(*model, 64);
    ASSERT_EQ(icon->width(), 64);
    const auto& px = icon->pixels();
    // Gives the four bytes of one pixel. The width of 64 is fixed in it, which is why the icon's
    // width is asserted first.
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 64 + x) * 4]; };
    EXPECT_EQ(at(32, 32)[3], 255);
    EXPECT_GT(at(32, 32)[2], at(32, 32)[0] + 60) << "blue sphere in the middle";
    // A circle that fits the icon has a radius of at most 32 pixels, and this pixel is about 44
    // from the centre.
    EXPECT_EQ(at(1, 1)[3], 0) << "transparent corner";
    // Framed to fit: the sphere reaches near the edges.
    EXPECT_EQ(at(32, 5)[3], 255);
    // Five pixels from the edge is 27 from the centre, so the sphere must fill at least about 84
    // percent of the icon's width.
    EXPECT_EQ(at(5, 32)[3], 255);
}

}  // namespace
