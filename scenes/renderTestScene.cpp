/*
 * Builds a static corner of a course in one pass of Build, making the shared materials first and
 * then handing them to the shapes that use them. Shape is the common route for single objects: it
 * creates one, poses it and gives it a renderer, and Tree stacks two of them. Two small behaviours
 * go on working after Build returns, one submitting the fence posts and one turning the coin.
 * Overlapping flat surfaces differ in height by only a few hundredths, so moving one means
 * checking its neighbours.
 */
#include "scenes/renderTestScene.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <vector>

#include "engine/assets/Templates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Landscape.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "vehicles/CloudsVolume.h"
#include "vehicles/EnvironmentManager.h"

namespace kestrel {

namespace {

using eng::Material;
using eng::Primitives;

// Fence posts along both road sides, submitted as one instanced draw each frame.
class renderTestFence : public eng::Behaviour {
  public:
    // Fills the list once, as the posts stay put: 30 rows from z -4 to 112 with two posts each
    // give 60 matrices. The scale is applied before the translation, so it leaves the offsets
    // alone, and a post 1 high centred at 0.5 stands on y 0.
    void Awake() override {
        for (int i = 0; i < 30; ++i)
            for (float side : {-3.2f, 3.2f})
                posts_.push_back(
                    glm::scale(glm::translate(glm::mat4(1.f), {side, 0.5f, -4.f + i * 4.f}),
                               {0.18f, 1.f, 0.18f}));
    }
    void Update() override {
        eng::Graphics::DrawMeshInstanced(*Primitives::Box(), *paint_, posts_);
    }

  private:
    std::shared_ptr<Material> paint_ = Material::Lit({0.95f, 0.95f, 0.92f, 1.f});
    std::vector<glm::mat4> posts_;
};

class renderTestSpinner : public eng::Behaviour {
  public:
    void Update() override {
        // Scaling by the frame time gives one full turn in 4 s at any frame rate.
        angle_ += 90.f * eng::Time::deltaTime;
        // Replaces the whole local rotation, including the one Shape set. The fixed 90 on z stands
        // the flat cylinder on its edge while the y angle turns it.
        transform().SetLocalEulerAngles({0.f, angle_, 90.f});
    }

  private:
    float angle_ = 0.f;
};

// The material is taken by value and moved into the renderer, so a caller that shares one between
// shapes keeps its own pointer. The object is returned for callers that add more components, as
// the coin does.
eng::GameObject* Shape(const char* name, const std::shared_ptr<eng::Mesh>& mesh,
                       std::shared_ptr<Material> material, glm::vec3 position, glm::vec3 scale,
                       glm::vec3 euler = glm::vec3(0.f)) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    go->transform().SetLocalEulerAngles(euler);
    go->AddComponent<eng::MeshRenderer>(mesh, std::move(material));
    return go;
}

// The trunk fills the lower half of the height and the cone spans 0.4 to 1.1 of it, so they
// overlap and no gap shows. With height 4 the trunk ends at 2, the leaves start at 1.6 and the tip
// is at 4.4.
void Tree(glm::vec3 at, float height, const std::shared_ptr<Material>& trunk,
          const std::shared_ptr<Material>& leaves) {
    Shape("Trunk", Primitives::Cylinder(), trunk, at + glm::vec3(0.f, height * 0.25f, 0.f),
          {0.35f, height * 0.5f, 0.35f});
    Shape("Leaves", Primitives::Cone(), leaves, at + glm::vec3(0.f, height * 0.75f, 0.f),
          {height * 0.55f, height * 0.7f, height * 0.55f});
}

}  // namespace

void renderTestScene::Build() {
    eng::RenderSettings& air = eng::RenderSettings::Current();
    air.fogStart = 20.f;
    air.fogEnd = 110.f;

    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->transform().SetLocalPosition({0.f, 6.5f, -11.f});
    // Needs the position set first, since the direction is worked out from where the camera
    // stands.
    cameraObject->transform().LookAt({0.f, 1.f, 10.f});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->fieldOfView = 58.f;

    eng::GameObject* sun = eng::GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({48.f, -35.f, 0.f});
    sun->AddComponent<eng::Light>();
    eng::GameObject::Create("Post Processing")->AddComponent<eng::PostProcessVolume>();

    auto grass = Material::Lit({0.47f, 0.8f, 0.34f, 1.f});
    auto road = Material::Lit({0.42f, 0.44f, 0.5f, 1.f});
    auto stripe = Material::Lit({1.f, 0.93f, 0.45f, 1.f});
    auto sand = Material::Lit({0.95f, 0.85f, 0.6f, 1.f});
    auto trunk = Material::Wind({0.55f, 0.36f, 0.22f, 1.f});
    auto leaves = Material::Wind({0.25f, 0.68f, 0.3f, 1.f});
    auto rock = Material::Lit({0.62f, 0.6f, 0.58f, 1.f});

    Shape("Ground", Primitives::Plane(), grass, {0.f, 0.f, 50.f}, {60.f, 1.f, 130.f});
    // The road's top is at 0.05, just over the ground at 0; level faces would flicker against each
    // other.
    Shape("Road", Primitives::Box(), road, {0.f, 0.02f, 50.f}, {5.f, 0.06f, 130.f});
    // Stripes 2.5 long every 7 leave gaps of 4.5, from z -6 to 99. Their tops at 0.08 clear the
    // road by 0.03.
    for (int i = 0; i < 16; ++i)
        Shape("Stripe", Primitives::Box(), stripe, {0.f, 0.06f, -6.f + i * 7.f},
              {0.25f, 0.04f, 2.5f});
    // The sand's top is at 0.025, between ground and road. It runs from z 18 to 30, one unit past
    // the water at each end, which leaves a beach.
    Shape("Shore", Primitives::Box(), sand, {0.f, -0.2f, 24.f}, {60.f, 0.45f, 12.f});
    Shape("Water", Primitives::Grid(48, 12), Material::Water(), {0.f, 0.12f, 24.f},
          {60.f, 1.f, 10.f});
    Shape("Lava", Primitives::Grid(16, 16), Material::Lava(), {-6.5f, 0.09f, 6.f}, {5.f, 1.f, 5.f});
    // Its top at 0.02 stays under the lava at 0.09, and the extra 0.6 of width shows as a border
    // 0.3 wide.
    Shape("Lava Rim", Primitives::Box(), rock, {-6.5f, 0.f, 6.f}, {5.6f, 0.04f, 5.6f});
    // Spans y 0.1 to 0.4, so the deck stands above the water at 0.12 and covers the road and
    // stripes that run beneath it.
    Shape("Bridge", Primitives::Box(), road, {0.f, 0.25f, 24.f}, {5.6f, 0.3f, 11.f});

    Tree({6.f, 0.f, 2.f}, 4.f, trunk, leaves);
    Tree({9.f, 0.f, 9.f}, 5.f, trunk, leaves);
    Tree({-6.f, 0.f, 14.f}, 4.5f, trunk, leaves);
    Tree({7.f, 0.f, 36.f}, 6.f, trunk, leaves);
    Tree({-9.f, 0.f, 40.f}, 5.f, trunk, leaves);
    Tree({12.f, 0.f, 55.f}, 7.f, trunk, leaves);
    Shape("Bush", Primitives::Sphere(), leaves, {4.5f, 0.5f, 12.f}, {1.6f, 1.2f, 1.6f});
    Shape("Rock", Primitives::Sphere(), rock, {-4.8f, 0.4f, 1.f}, {1.4f, 0.9f, 1.1f});
    Shape("Rock", Primitives::Sphere(), rock, {5.f, 0.6f, 44.f}, {2.f, 1.5f, 1.8f});

    // A racer on a bike, waiting at the start.
    auto body = Material::Lit({0.2f, 0.55f, 1.f, 1.f});
    auto skin = Material::Lit({1.f, 0.8f, 0.62f, 1.f});
    auto frame = Material::Lit({0.95f, 0.25f, 0.25f, 1.f});
    auto tyre = Material::Lit({0.15f, 0.15f, 0.18f, 1.f});
    Shape("Racer Body", Primitives::Capsule(), body, {0.f, 1.35f, 0.2f}, {0.55f, 0.45f, 0.5f});
    Shape("Racer Head", Primitives::Sphere(), skin, {0.f, 2.1f, 0.25f}, glm::vec3(0.5f));
    Shape("Bike Frame", Primitives::Box(), frame, {0.f, 0.75f, 0.2f}, {0.3f, 0.35f, 1.6f});
    // The 90 on z lays the cylinder's axis across the bike. The radius of 0.45 equals the height
    // of the centre, so a wheel reaches down to y 0.
    for (float z : {-0.5f, 0.9f})
        Shape("Wheel", Primitives::Cylinder(), tyre, {0.f, 0.45f, z}, {0.9f, 0.2f, 0.9f},
              {0.f, 0.f, 90.f});

    eng::GameObject* coin =
        Shape("Coin", Primitives::Cylinder(), Material::Lit({1.f, 0.82f, 0.15f, 1.f}),
              {1.6f, 1.4f, 6.f}, {0.8f, 0.12f, 0.8f});
    coin->AddComponent<renderTestSpinner>();
    Shape("Glass", Primitives::Box(), Material::Transparent({0.6f, 0.9f, 1.f, 0.45f}),
          {-2.8f, 0.9f, 9.f}, {0.8f, 1.8f, 0.8f});

    eng::GameObject* sparks = eng::GameObject::Create("Lava Sparks");
    sparks->transform().SetLocalPosition({-6.5f, 0.3f, 6.f});
    // Turns the local z axis to point straight up.
    sparks->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    auto* ps = sparks->AddComponent<eng::ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.8f;
    // At this rate a 0.8 s loop gives 32 particles, besides the burst of 12 at its start.
    ps->emissionRate = 40.f;
    ps->bursts = {{0.f, 12}};
    ps->startSpeed = 4.f;
    ps->startLifetime = 1.2f;
    ps->gravity = 0.5f;
    ps->coneAngle = 30.f;
    ps->shapeRadius = 1.5f;
    ps->startSize = 0.25f;

    eng::GameObject* hills = eng::GameObject::Create("Landscape");
    // The x of -70 is minus half the 140 width given below, which centres the hills on the road.
    hills->transform().SetLocalPosition({-70.f, -0.3f, 50.f});
    hills->AddComponent<eng::Landscape>()->GenerateHills(48, {140.f, 90.f}, 22.f, 7u);

    eng::GameObject::Create("Fence")->AddComponent<renderTestFence>();
    // A thin stack of cloud layers low over the course, lying flat.
    eng::GameObject* sky = eng::GameObject::Create("Clouds");
    sky->transform().SetLocalPosition({0.f, 28.f, 90.f});
    // Tips the upright quad flat, so the x and y scales become its extent over the ground.
    sky->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    sky->transform().SetLocalScale({400.f, 300.f, 1.f});
    auto* clouds = sky->AddComponent<CloudsVolume>();
    clouds->volumeSamples = 12;
    clouds->volumeSize = 20.f;
    clouds->quadMesh = Primitives::Quad();
    clouds->cloudsMaterial = Material::Clouds();
    clouds->cloudsMaterial->SetFloat("_CloudScale", 0.03f);
    clouds->cloudsMaterial->SetFloat("_CloudCover", 0.58f);
    eng::GameObject::Create("Environment")->AddComponent<EnvironmentManager>();
    eng::Templates::InstantiateIfRegistered(kGraphicsMenu);
}

}  // namespace kestrel
