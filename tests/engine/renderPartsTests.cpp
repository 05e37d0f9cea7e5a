// The renderer's parts that need no GL: shapes, meshes from arrays, particles, landscapes,
// code draw requests, presets from data, and the renderer staying inert headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Landscape.h"
#include "engine/render/Material.h"
#include "engine/render/NoiseTexture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPreset.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "renderFixture.h"
#include "tests/common/TestFolder.h"

namespace {

using eng::Primitives;

// Each triangle is tested by its winding against its stored normal and, on closed shapes, by that
// normal against the direction from the origin. Both tests take the vertex list as plain triples
// with no index list, hence the check that the count divides by three.
TEST(Primitives, FacesPointOutwardAndWindClockwiseFromOutside) {
    struct Case {
        const char* name;
        // A reference can be kept here because the accessors hand out a shared object, not a
        // temporary. The address comparison near the end of the test depends on the same thing.
        const std::shared_ptr<eng::Mesh>& mesh;
        // The flat shapes must opt out of the outward test. Their centroids lie in the plane
        // through the origin, so the dot product with the normal is 0 and the strict comparison
        // would fail.
        bool closed;
        glm::vec3 halfSize;
    };
    const Case cases[] = {
        {"box", Primitives::Box(), true, {0.5f, 0.5f, 0.5f}},
        {"cylinder", Primitives::Cylinder(), true, {0.5f, 0.5f, 0.5f}},
        {"sphere", Primitives::Sphere(), true, {0.5f, 0.5f, 0.5f}},
        {"capsule", Primitives::Capsule(), true, {0.5f, 1.f, 0.5f}},
        {"cone", Primitives::Cone(), true, {0.5f, 0.5f, 0.5f}},
        {"quad", Primitives::Quad(), false, {0.5f, 0.5f, 0.f}},
        {"plane", Primitives::Plane(), false, {0.5f, 0.f, 0.5f}},
    };
    for (const Case& c : cases) {
        const auto& v = c.mesh->vertices();
        ASSERT_GT(v.size(), 0u) << c.name;
        ASSERT_EQ(v.size() % 3, 0u) << c.name;
        for (size_t i = 0; i < v.size(); i += 3) {
            // The length of this cross product is twice the triangle's area, so a triangle
            // collapsed to a line or a point gives 0 and fails the strict comparison below as
            // well.
            const glm::vec3 face =
                glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            // The stored normal agrees with the winding (clockwise from outside).
            ASSERT_GT(glm::dot(face, v[i].normal), 0.f) << c.name << " triangle " << i / 3;
            const glm::vec3 centroid =
                (v[i].position + v[i + 1].position + v[i + 2].position) / 3.f;
            // The shapes are convex and centred on the origin, so the direction from the origin to
            // a triangle's centroid points outward.
            if (c.closed) {
                ASSERT_GT(glm::dot(v[i].normal, centroid), 0.f) << c.name << " faces inward";
            }
        }
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(c.mesh->bounds().max[axis], c.halfSize[axis], 1e-4f) << c.name;
    }
    EXPECT_EQ(Primitives::Quad()->vertices()[0].normal, glm::vec3(0.f, 0.f, -1.f));
    EXPECT_EQ(Primitives::Plane()->vertices()[0].normal, glm::vec3(0.f, 1.f, 0.f));
    EXPECT_EQ(&Primitives::Box(), &Primitives::Box()) << "shared, built once";
    // Grid takes cell counts: 4 by 3 cells of two triangles make 72 vertices. A landscape takes
    // sample counts instead, one more than its cells along each side.
    EXPECT_EQ(Primitives::Grid(4, 3)->vertexCount(), 4 * 3 * 6);
}

// Clouds() is asked for straight after the background work is started, so it has to return the
// finished field however far that work has come. The comparison with a field made on the spot also
// needs Make to give the same pixels for the same arguments.
TEST(NoiseTexture, TheCloudsFieldMadeInTheBackgroundIsTheOneMadeInPlace) {
    eng::NoiseTexture::PrepareCloudsInBackground();
    const auto& clouds = eng::NoiseTexture::Clouds();
    ASSERT_EQ(clouds->width(), 128);
    EXPECT_EQ(clouds->pixels(), eng::NoiseTexture::Make(128, 8, 3, 0x5eed)->pixels());
    EXPECT_TRUE(clouds->options().repeat) << "the clouds' field tiles";
}

// Nine indices describe three triangles over four positions. Index 9 lies outside them, so that
// whole triangle goes and two remain, six vertices in all, because shared corners are split.
TEST(MeshFromArrays, SplitsForFlatNormalsAndDropsTrianglesWithBadIndices) {
    const std::vector<glm::vec3> positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    // Second triangle fine, third points past the arrays.
    auto mesh = eng::Mesh::FromArrays(positions, {0, 1, 2, 0, 2, 3, 0, 2, 9}, {}, {},
                                      {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {2, -1, 0, 1}});
    ASSERT_EQ(mesh->vertexCount(), 6);
    // With no normals passed in, they come from the edges: (0,0,1) cross (1,0,1) is (0,1,0), so
    // this winding faces up.
    for (const eng::Vertex& v : mesh->vertices()) EXPECT_EQ(v.normal, glm::vec3(0.f, 1.f, 0.f));
    EXPECT_EQ(mesh->vertices()[1].color, glm::u8vec4(0, 255, 0, 255));
    // Vertex 5 is the last corner of the second triangle, index 3, whose colour (2, -1, 0, 1)
    // leaves the range at both ends. Converting it to bytes without a clamp would overflow.
    EXPECT_EQ(mesh->vertices()[5].color, glm::u8vec4(255, 0, 0, 255)) << "clamped to 0..1";
    EXPECT_EQ(mesh->bounds().max, glm::vec3(1.f, 0.f, 1.f));
    // Given normals are kept (smooth shading).
    auto smooth =
        eng::Mesh::FromArrays(positions, {0, 1, 2}, std::vector<glm::vec3>(4, {0, 0, -1}));
    // The given normal points along -Z while the triangle itself faces up, so a normal worked out
    // again from the corners would show here.
    EXPECT_EQ(smooth->vertices()[0].normal, glm::vec3(0.f, 0.f, -1.f));
}

TEST(MeshCombine, PlacesTintsAndKeepsEveryPartFacingOut) {
    const glm::mat4 moved = glm::translate(glm::mat4(1.f), {10.f, 0.f, 0.f});
    // A negative scale on one axis turns the winding around, so Combine has to reverse the corner
    // order of such a part or the box would be seen from its inside.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1.f), {-2.f, 1.f, 1.f});
    auto mesh = eng::Mesh::Combine({{Primitives::Box().get(), moved, {1.f, 0.f, 0.f, 1.f}},
                                    {Primitives::Box().get(), mirrored},
                                    {nullptr, glm::mat4(1.f)}});
    const auto& v = mesh->vertices();
    // A box is 12 triangles or 36 vertices. Two boxes make 72, and the entry with a null mesh adds
    // nothing.
    ASSERT_EQ(v.size(), 72u);
    // The mirrored box reaches from -1 to 1 in x, the moved one from 9.5 to 10.5, and together
    // they give the x bounds.
    EXPECT_EQ(mesh->bounds().min, glm::vec3(-1.f, -0.5f, -0.5f));
    EXPECT_EQ(mesh->bounds().max, glm::vec3(10.5f, 0.5f, 0.5f));
    EXPECT_EQ(v[0].color, glm::u8vec4(255, 0, 0, 255));
    // The second part starts at vertex 36. It was given no tint, so it stays white.
    EXPECT_EQ(v[36].color, glm::u8vec4(255, 255, 255, 255));
    for (size_t i = 0; i < v.size(); i += 3) {
        // Outward is judged from the centre of the box a triangle belongs to. Parts keep the order
        // of the list, so the first 36 vertices are those of the box moved to x = 10.
        const glm::vec3 center = i < 36 ? glm::vec3(10.f, 0.f, 0.f) : glm::vec3(0.f);
        const glm::vec3 face =
            glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        const glm::vec3 centroid = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.f;
        ASSERT_GT(glm::dot(face, centroid - center), 0.f) << "triangle " << i / 3 << " inside out";
        ASSERT_GT(glm::dot(v[i].normal, centroid - center), 0.f) << "normal " << i / 3;
    }
}

class Particles : public ::testing::Test {
  protected:
    // Made inactive, set up, then switched on: playing starts with the activation.
    eng::ParticleSystem* Make() {
        eng::GameObject* go = eng::GameObject::Create("Sparks");
        go->SetActive(false);
        ps = go->AddComponent<eng::ParticleSystem>();
        // Ten seconds is longer than the runs that count particles, so there the number can grow
        // but not fall. A test about dying sets its own lifetime.
        ps->startLifetime = 10.f;
        ps->randomness = 0.f;
        return ps;
    }
    void Run(float seconds) {
        // The added half rounds to the nearest step. Without it a product such as 0.55 * 60 could
        // land just under 33 and lose a step to truncation.
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) world.Step(1.f / 60.f);
    }
    eng::World world;
    eng::ParticleSystem* ps = nullptr;
};

TEST_F(Particles, BurstsFireWhenActivatedAndAtTheirTimes) {
    // The later burst is listed first on purpose: bursts go by their times, not by their order in
    // the list.
    Make()->bursts = {{0.5f, 7}, {0.f, 5}};
    ps->duration = 1.f;
    EXPECT_EQ(ps->particleCount(), 0) << "an inactive system does not play";
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5) << "the burst at 0 goes out with the activation";
    // 27 steps reach 0.45 s, short of the burst at 0.5 s. The six steps after that reach 0.55 s,
    // and 5 + 7 gives 12.
    Run(0.45f);
    EXPECT_EQ(ps->particleCount(), 5);
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 12);
    Run(1.f);
    EXPECT_FALSE(ps->isPlaying()) << "not looping: one cycle";
    // The end of the cycle stops the emission but leaves the living particles alone, and theirs
    // last 10 s.
    EXPECT_EQ(ps->particleCount(), 12);
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "switched off: particles gone";
}

TEST_F(Particles, RateEmitsSteadilyAndLoopingRepeatsBursts) {
    Make()->emissionRate = 30.f;
    ps->looping = true;
    ps->duration = 0.5f;
    ps->bursts = {{0.f, 2}};
    ps->gameObject().SetActive(true);
    Run(1.f);
    // 30 from the rate, and the burst at the start of each of the three cycles begun.
    EXPECT_NEAR(ps->particleCount(), 30 + 3 * 2, 1);
    // The cap is set to the present count. Nothing dies in the next second, so the count can hold
    // still only if new particles are refused.
    ps->maxParticles = ps->particleCount();
    Run(1.f);
    EXPECT_EQ(ps->particleCount(), ps->maxParticles) << "capped";
}

TEST_F(Particles, LifetimeGravityAndOverLifeBlends) {
    Make()->startSpeed = 0.f;
    ps->gravity = 1.f;
    ps->startLifetime = 1.f;
    ps->startSize = 2.f;
    ps->endSize = 0.f;
    ps->startColor = {1.f, 1.f, 1.f, 1.f};
    ps->endColor = {1.f, 0.f, 0.f, 0.f};
    ps->bursts = {{0.f, 1}};
    ps->gameObject().SetActive(true);
    Run(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    // The reference is good only until the next run, in which the particle dies.
    const eng::ParticleSystem::Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 0.01f);
    // The exact fall after 0.5 s is 1.226 m. Moving in steps of 1/60 s may miss that by about 0.04
    // m, so the tolerance is wider here than for the velocity.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.25f, 0.1f);
    // Half of the 1 s lifetime has passed, so the size is halfway from 2 to 0, and green and alpha
    // are halfway from 1 to 0.
    EXPECT_NEAR(ps->SizeAt(p), 1.f, 0.02f);
    EXPECT_NEAR(ps->ColorAt(p).g, 0.5f, 0.02f);
    EXPECT_NEAR(ps->ColorAt(p).a, 0.5f, 0.02f);
    Run(0.55f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST(LandscapeHeights, BlendBetweenSamplesAndBuildAnUpFacingMesh) {
    eng::World world;
    auto* land = eng::GameObject::Create("Land")->AddComponent<eng::Landscape>();
    // 3 x 2 samples over 10 x 5 m; one height missing counts as 0.
    land->SetHeights(3, 2, {0.f, 2.f, 4.f, 0.f, 2.f}, {10.f, 5.f});
    EXPECT_FLOAT_EQ(land->HeightAt(0.f, 0.f), 0.f);
    EXPECT_FLOAT_EQ(land->HeightAt(5.f, 0.f), 2.f);
    // Samples stand at x = 0, 5 and 10, so 2.5 is halfway between the heights 0 and 2.
    EXPECT_FLOAT_EQ(land->HeightAt(2.5f, 0.f), 1.f);
    EXPECT_FLOAT_EQ(land->HeightAt(10.f, 2.5f), 2.f) << "between 4 and the missing 0";
    EXPECT_FLOAT_EQ(land->HeightAt(-1.f, 0.f), 0.f) << "outside";
    ASSERT_NE(land->mesh, nullptr);
    EXPECT_EQ(land->mesh->vertexCount(), 2 * 1 * 6);
    for (const eng::Vertex& v : land->mesh->vertices()) EXPECT_GT(v.normal.y, 0.f);

    land->GenerateHills(16, {50.f, 50.f}, 8.f, 3u);
    const float peak = land->mesh->bounds().max.y;
    EXPECT_GT(peak, 2.f);
    // The hills may rise above the 8 passed in, but no higher than 1.6 times that, 12.8.
    EXPECT_LE(peak, 8.f * 1.6f);
    auto* again = eng::GameObject::Create("Again")->AddComponent<eng::Landscape>();
    again->GenerateHills(16, {50.f, 50.f}, 8.f, 3u);
    EXPECT_EQ(again->HeightAt(20.f, 31.f), land->HeightAt(20.f, 31.f)) << "same seed, same land";
    land->gameObject().SetActive(false);
    EXPECT_FALSE(land->visible()) << "switched off with its object";
}

// Submits what a cloud volume does each frame: single draws and one instanced draw.
class CloudLike : public eng::Behaviour {
  public:
    std::shared_ptr<eng::Material> material = eng::Material::Unlit(glm::vec4(1.f));
    std::vector<glm::mat4> layers = std::vector<glm::mat4>(4, glm::mat4(1.f));
    // Requests are made anew in each Update, since the renderer drops them after the frame.
    void Update() override {
        for (const glm::mat4& m : layers)
            eng::Graphics::DrawMesh(*Primitives::Quad(), *material, m);
        eng::Graphics::DrawMeshInstanced(*Primitives::Quad(), *material, layers);
    }
};

TEST(HeadlessRenderer, CountsCodeDrawsAndDropsThemEachFrame) {
    // With a window still open from elsewhere the renderer would really draw, and the headless
    // path would go untested.
    ASSERT_EQ(eng::Window::Current(), nullptr);
    eng::World world;
    auto& renderer = world.GetOrCreateSystem<eng::Renderer>();
    eng::GameObject::Create("Clouds")->AddComponent<CloudLike>();
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(1.f / 60.f);
        const eng::Graphics::Counts counts = eng::Graphics::counts();
        // The same counts must come back in each of the three frames. A counter that was not reset
        // would show 8 in the second.
        EXPECT_EQ(counts.meshDraws, 4);
        EXPECT_EQ(counts.instancedDraws, 1);
        EXPECT_EQ(counts.instances, 4);
        EXPECT_TRUE(eng::Graphics::requests().empty()) << "nothing kept growing headless";
    }
    EXPECT_EQ(renderer.lastFrame().batches, 0);
    const auto icon = renderer.RenderIcon(*eng::GameObject::Create("Model"), 16);
    EXPECT_EQ(icon->width(), 16) << "a blank icon rather than none";
}

TEST(RenderPresets, ReadFromDataWithLimits) {
    const auto json = nlohmann::json::parse(
        R"({"name": "Tiny", "resolutionScale": 0.1, "shadows": false, "shadowMapSize": 99999,
            "msaaSamples": 4, "staticShadowTexel": 5})");
    eng::RenderPreset preset;
    eng::JsonReader reader(json, "tiny.json");
    preset.Read(reader);
    EXPECT_EQ(preset.name, "Tiny");
    // Values outside the limits are pulled to the nearest one rather than refused: 0.1 rises to
    // 0.25, 99999 drops to 4096 and the texel of 5 drops to 1. The sample count is within its
    // range and passes unchanged.
    EXPECT_FLOAT_EQ(preset.resolutionScale, 0.25f);
    EXPECT_FALSE(preset.shadows);
    EXPECT_EQ(preset.shadowMapSize, 4096);
    EXPECT_EQ(preset.msaaSamples, 4);
    EXPECT_FLOAT_EQ(preset.staticShadowTexel, 1.f);
    EXPECT_TRUE(preset.fog) << "missing fields keep their defaults";
}

TEST_F(RenderFixture, ScreenshotWritesAPngOrSaysWhyNot) {
    const auto file = TestFolder("render-shot") / "a.png";
    // A picture left by an earlier run would satisfy the checks even if nothing were written now.
    std::filesystem::remove(file);
    Frame();
    ASSERT_TRUE(eng::Screenshot::Save(*window, file));
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file starts with one non-text byte, and the three letters follow it.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    eng::LogCapture log;
    // On Linux /proc does not let ordinary folders or files be created, so this write fails
    // whatever rights the test runs with.
    EXPECT_FALSE(eng::Screenshot::Save(*window, "/proc/no-such-place/b.png"));
    EXPECT_TRUE(log.Contains("cannot write /proc/no-such-place/b.png"));
}

TEST(CameraProjection, ViewportPointsFollowTheView) {
    eng::World world;
    eng::GameObject* go = eng::GameObject::Create("Camera");
    go->transform().SetLocalPosition({0.f, 0.f, -10.f});
    auto* camera = go->AddComponent<eng::Camera>();
    // The camera sits at z = -10 and looks along +Z, so the origin is 10 m ahead in the middle of
    // the view. The z returned is that distance, negative for a point behind. Viewport y grows
    // upward, unlike the rows of a frame read back.
    const glm::vec3 ahead = camera->WorldToViewportPoint({0.f, 0.f, 0.f}, 0.5625f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.f, 1e-4f);
    EXPECT_GT(camera->WorldToViewportPoint({1.f, 0.f, 0.f}, 0.5625f).x, 0.5f) << "right is +X";
    EXPECT_GT(camera->WorldToViewportPoint({0.f, 1.f, 0.f}, 0.5625f).y, 0.5f) << "up is +Y";
    EXPECT_LT(camera->WorldToViewportPoint({0.f, 0.f, -20.f}, 0.5625f).z, 0.f) << "behind";
    EXPECT_EQ(eng::Camera::Main(), camera);
}

}  // namespace
