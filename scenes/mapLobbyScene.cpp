/*
 * Registers the map scene with its island and arrow templates, and builds the scene when it opens.
 * An island is made from a constant look: land and plants, then the path, then the dots, which are
 * handed to the island's mapChunk. The map component receives template names, not objects, so
 * Register must have run before those names are looked up. Start-up is a chain of callbacks: the
 * save data handler's leads to the player manager setting its values, and the player manager's
 * leads to the map's Init.
 */
#include "scenes/mapLobbyScene.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/assets/Templates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldText.h"
#include "game/mapChunk.h"
#include "game/mapParent.h"
#include "game/myDataFunc.h"
#include "game/playerManager.h"
#include "scenes/lowPolyShapes.h"
#include "scenes/sceneCatalog.h"
#include "scenes/uiKit.h"

namespace kestrel {

namespace {

using eng::Primitives;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr vec4 kSand{0.96f, 0.86f, 0.6f, 1.f};
constexpr vec4 kGrass{0.45f, 0.79f, 0.33f, 1.f};
constexpr vec4 kDarkGrass{0.33f, 0.66f, 0.28f, 1.f};
constexpr vec4 kTrunk{0.55f, 0.36f, 0.22f, 1.f};
constexpr vec4 kLeaves{0.22f, 0.62f, 0.3f, 1.f};
constexpr vec4 kRock{0.63f, 0.61f, 0.6f, 1.f};
constexpr vec4 kStone{0.98f, 0.94f, 0.82f, 1.f};
constexpr vec4 kPlank{0.66f, 0.45f, 0.27f, 1.f};
constexpr vec4 kRim{1.f, 1.f, 1.f, 1.f};
constexpr vec4 kArrowRed{0.95f, 0.22f, 0.2f, 1.f};

// Height of the islands' grass top, where dots and the path lie.
constexpr float kTop = 0.25f;
// Also sets how far the path keeps from a dot, through kClear in Path.
constexpr float kDotDiameter = 0.62f;

// One island's look: its dots in level order (local x, z), where the path goes on to (the
// next island's first dot, in this island's space), its coast (ellipse radii, and a second
// bump of land) and its trees and rocks.
struct islandLook {
    std::vector<vec2> dots;
    // Depends on how far apart the islands stand. Look 1 has (0.7, 2.5) and look 2 starts at (0.7,
    // -0.5), which puts the islands 3 units apart in z. After moving a first dot or changing the
    // spacing, update this value in the look before it, or the path misses the dot.
    vec2 pathOnTo;
    vec2 radii;
    vec2 centre;
    vec3 bump;                // x, z, radius
    std::vector<vec3> trees;  // x, z, height
    std::vector<vec3> rocks;  // x, z, size
};

// A cycle zigzags left and right so the path reads as a road up the strip.
// The tutorial island sits closer to the first cycle than the cycles' islands to each other,
// so its land lies behind its origin.
const islandLook kTutorialLook{{{0.5f, -1.4f}, {-0.5f, -0.6f}},
                               {-0.65f, 0.65f},
                               {1.3f, 0.95f},
                               {0.1f, -1.05f},
                               {1.05f, -0.55f, 0.45f},
                               {{-0.85f, -1.45f, 1.f}, {1.f, -1.3f, 0.8f}},
                               {{-0.2f, -1.85f, 0.28f}}};
// The tutorial's path ends at (-0.65, 0.65) in its own space and meets the first dot here at z
// -0.55, so that gap is 1.2 units instead of 3.
const islandLook kLook1{{{-0.65f, -0.55f}, {0.55f, 0.5f}},
                        {0.7f, 2.5f},
                        {1.4f, 1.15f},
                        {0.f, 0.f},
                        {-1.f, 0.6f, 0.55f},
                        {{1.05f, -0.55f, 1.1f}, {-1.05f, 0.55f, 0.9f}, {-0.2f, 0.95f, 0.7f}},
                        {{0.2f, -0.9f, 0.28f}}};
const islandLook kLook2{{{0.7f, -0.5f}, {-0.5f, 0.55f}},
                        {-0.7f, 2.5f},
                        {1.45f, 1.1f},
                        {0.f, 0.f},
                        {1.05f, 0.55f, 0.5f},
                        {{-1.05f, -0.45f, 1.2f}, {0.95f, 0.6f, 0.8f}},
                        {{-0.1f, -0.95f, 0.34f}, {0.45f, 0.95f, 0.22f}}};
// Leads back to look 1: 2.45 less look 1's first z of -0.55 is again 3, so the three looks can
// repeat in a cycle.
const islandLook kLook3{{{-0.7f, -0.5f}, {0.6f, 0.55f}},
                        {-0.65f, 2.45f},
                        {1.4f, 1.15f},
                        {0.f, 0.f},
                        {-0.95f, -0.7f, 0.5f},
                        {{1.f, -0.55f, 0.9f}, {-1.f, 0.6f, 1.2f}, {0.15f, 0.95f, 0.65f}},
                        {{-1.25f, -0.15f, 0.3f}}};

// Dividing by the radii turns the coast into a unit circle, so the dot product is the squared
// distance from the centre, with 1 at the water's edge. The limit 0.85 is about 0.92 of the
// radius, a little inside the coast. For the bump, 0.85 of its radius is exactly the edge of the
// dark grass disc in Scenery.
bool OnLand(const islandLook& look, vec2 p) {
    const vec2 e = (p - look.centre) / look.radii;
    return glm::dot(e, e) < 0.85f ||
           glm::distance(p, vec2(look.bump.x, look.bump.y)) < look.bump.z * 0.85f;
}

// Stepping stones from dot to dot on land, planks over the water, leaving the dots clear.
void Path(eng::Transform& island, const islandLook& look) {
    // A copy, because the onward point is added to the end and the look is a shared constant.
    std::vector<vec2> points = look.dots;
    points.push_back(look.pathOnTo);
    // kClear is 0.31 + 0.1 = 0.41, just past the white rim's radius of 0.36.
    constexpr float kStep = 0.26f, kClear = kDotDiameter * 0.5f + 0.1f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const vec2 from = points[i], to = points[i + 1];
        const float length = glm::distance(from, to);
        // Measured from the z axis, hence x as the first argument. Pieces are wider in x than in
        // z, so after this turn they lie across the path.
        const float yaw = glm::degrees(std::atan2(to.x - from.x, to.y - from.y));
        // From (-0.65, -0.55) to (0.55, 0.5) the length is about 1.59, so pieces land at 0.41,
        // 0.67 and 0.93, and 1.19 is already too close to the second dot. Points nearer than 0.82
        // get none, which also keeps a zero length out of the division below.
        for (float d = kClear; d < length - kClear; d += kStep) {
            const vec2 p = from + (to - from) * (d / length);
            if (OnLand(look, p))
                lowPolyShapes::Shape(island, Primitives::Box(), kStone, {p.x, kTop + 0.01f, p.y},
                                     {0.16f, 0.04f, 0.13f}, {0.f, yaw, 0.f});
            else
                lowPolyShapes::Shape(island, Primitives::Box(), kPlank, {p.x, 0.12f, p.y},
                                     {0.34f, 0.05f, 0.18f}, {0.f, yaw, 0.f});
        }
    }
}

// Land is two stacked discs, the grass narrower than the sand so that a beach shows: for look 1
// the sand is 2.8 wide and the grass 2.45. The grass is centred at 0.05 and is 0.4 high, which
// puts its top at kTop; change these together, since the path, dots, trees and rocks are placed
// from kTop.
void Scenery(eng::Transform& island, const islandLook& look) {
    const vec2 r = look.radii, c = look.centre;
    lowPolyShapes::Shape(island, Primitives::Cylinder(), kSand, {c.x, -0.1f, c.y},
                         {r.x * 2.f, 0.5f, r.y * 2.f});
    lowPolyShapes::Shape(island, Primitives::Cylinder(), kGrass, {c.x, 0.05f, c.y},
                         {r.x * 1.75f, 0.4f, r.y * 1.75f});
    const vec3 b = look.bump;
    lowPolyShapes::Shape(island, Primitives::Cylinder(), kSand, {b.x, -0.1f, b.y},
                         {b.z * 2.f, 0.5f, b.z * 2.f});
    lowPolyShapes::Shape(island, Primitives::Cylinder(), kDarkGrass, {b.x, 0.07f, b.y},
                         {b.z * 1.7f, 0.42f, b.z * 1.7f});
    // Parts scale with the tree's height. A trunk 0.3 of the height tall, centred at 0.15 of it,
    // has its foot exactly on the grass.
    for (const vec3& t : look.trees) {
        lowPolyShapes::Shape(island, Primitives::Cylinder(), kTrunk, {t.x, kTop + t.z * 0.15f, t.y},
                             {0.1f, t.z * 0.3f, 0.1f});
        lowPolyShapes::Shape(island, Primitives::Cone(), kLeaves, {t.x, kTop + t.z * 0.6f, t.y},
                             {t.z * 0.5f, t.z * 0.75f, t.z * 0.5f});
    }
    // Centred on the grass top, so the lower half is sunk in the ground.
    for (const vec3& k : look.rocks)
        lowPolyShapes::Shape(island, Primitives::Sphere(), kRock, {k.x, kTop, k.y},
                             {k.z * 1.3f, k.z, k.z * 1.1f});
}

// A dot: a white rim under a disc whose material the map sets, the number lying on it.
void Dots(eng::Transform& island, const islandLook& look, mapChunk& chunk) {
    // Each pass adds one dot and one text, so the same index in allDots and allTexts means the
    // same level, in the order of the look.
    for (const vec2& p : look.dots) {
        lowPolyShapes::Shape(island, Primitives::Cylinder(), kRim, {p.x, kTop + 0.02f, p.y},
                             {kDotDiameter + 0.1f, 0.06f, kDotDiameter + 0.1f});
        eng::GameObject* dot = eng::GameObject::Create("Dot", &island);
        dot->transform().SetLocalPosition({p.x, kTop + 0.07f, p.y});
        dot->transform().SetLocalScale({kDotDiameter, 0.1f, kDotDiameter});
        dot->AddComponent<eng::MeshRenderer>(Primitives::Cylinder(), nullptr);
        chunk.allDots.push_back(dot);

        eng::GameObject* number = eng::GameObject::Create("Number", &island);
        // The disc is centred at 0.07 above kTop and is 0.1 high, so its top is at 0.12, the
        // height used here. A thicker disc would bury the number.
        number->transform().SetLocalPosition({p.x, kTop + 0.12f, p.y});
        auto* text = number->AddComponent<eng::WorldText>();
        text->SetFontSize(0.42f);
        text->SetBold(true);
        text->SetOutline({0.05f, 0.07f, 0.18f, 1.f}, 0.05f);
        chunk.allTexts.push_back(text);
    }
}

// The builder keeps a reference to the look and the bare name pointer and runs later, so both must
// outlive the registration: pass the constants above and string literals, not locals.
eng::Templates::Builder Island(const islandLook& look, const char* name) {
    return [&look, name](eng::Transform* parent) {
        eng::GameObject* island = eng::GameObject::Create(name, parent);
        auto* chunk = island->AddComponent<mapChunk>();
        Scenery(island->transform(), look);
        Path(island->transform(), look);
        Dots(island->transform(), look, *chunk);
        return island;
    };
}

// Bobs up and down over the current level's dot.
class mapArrowBob : public eng::Behaviour {
  public:
    // At 3 radians per second one bob takes about 2.1 s, between heights 0.9 and 1.2. Only the
    // child model is moved, so the arrow object's own position stays free for placing it over a
    // dot.
    void Update() override {
        phase_ += eng::Time::deltaTime * 3.f;
        if (model) model->SetLocalPosition({0.f, 1.05f + 0.15f * std::sin(phase_), 0.f});
    }
    eng::Transform* model = nullptr;

  private:
    float phase_ = 0.f;
};

eng::GameObject* Arrow(eng::Transform* parent) {
    eng::GameObject* arrow = eng::GameObject::Create("Arrow", parent);
    eng::GameObject* model = eng::GameObject::Create("Arrow Model", &arrow->transform());
    // Turned half over so that the cone's tip points down at the dot; the cylinder above it is the
    // shaft.
    lowPolyShapes::Shape(model->transform(), Primitives::Cone(), kArrowRed, {0.f, 0.f, 0.f},
                         {0.55f, 0.7f, 0.55f}, {180.f, 0.f, 0.f});
    lowPolyShapes::Shape(model->transform(), Primitives::Cylinder(), kArrowRed, {0.f, 0.5f, 0.f},
                         {0.24f, 0.5f, 0.24f});
    arrow->AddComponent<mapArrowBob>()->model = &model->transform();
    return arrow;
}

void Sea() {
    eng::GameObject* sea = eng::GameObject::Create("Sea");
    sea->transform().SetLocalPosition({0.f, 0.f, 10.f});
    // The x and z scales match the grid's 60 and 70.
    sea->transform().SetLocalScale({60.f, 1.f, 70.f});
    sea->AddComponent<eng::MeshRenderer>(Primitives::Grid(60, 70), eng::Material::Water());
}

void CameraAndSun() {
    eng::RenderSettings& air = eng::RenderSettings::Current();
    // The point the camera looks at is about 13 units away, just short of where the fog starts, so
    // the middle of the view stays clear and the far islands fade.
    air.fogStart = 14.f;
    air.fogEnd = 40.f;
    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->transform().SetLocalPosition({0.f, 9.5f, -7.4f});
    // Needs the position set first, as the direction is worked out from it.
    cameraObject->transform().LookAt({0.f, 0.f, 1.5f});
    cameraObject->AddComponent<eng::Camera>()->fieldOfView = 52.f;
    eng::GameObject* sun = eng::GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({55.f, -30.f, 0.f});
    sun->AddComponent<eng::Light>();
}

void MapCanvas(mapParent& map) {
    eng::GameObject* canvas = eng::GameObject::Create("Map Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::Transform& root = canvas->transform();
    uiKit::Panel("Title Plate", root, uiKit::kTop, {0.f, -130.f}, {560.f, 130.f}, uiKit::kPanel,
                 60.f);
    uiKit::Label("Title", root, uiKit::kTop, {0.f, -130.f}, {520.f, 110.f}, "LEVELS", 80.f,
                 uiKit::kGold);
    // Gets no caption; the arrow icon is added as a child instead.
    eng::Button* back = uiKit::Button("Back Button", root, uiKit::kTopLeft, {150.f, -130.f},
                                      {200.f, 130.f}, uiKit::kBlue, nullptr, 0.f);
    uiKit::Icon("Back Icon", back->transform(), {0.f, 0.f}, 90.f, eng::SpriteShapes::Icon::Left);
    back->onClick.Subscribe(&map, &mapParent::PressBackButton);
    uiKit::Label("Drag Hint", root, uiKit::kBottom, {0.f, 120.f}, {900.f, 80.f},
                 "DRAG TO SEE MORE LEVELS", 48.f);
}

}  // namespace

// The names used here are the ones Build hands to the map, so a new island needs both places
// changed.
void mapLobbyScene::Register() {
    eng::Scenes::Register(kName, Build);
    eng::Templates::Register(kTutorialIsland, Island(kTutorialLook, "Tutorial Island"));
    eng::Templates::Register(kIsland1, Island(kLook1, "Island 1"));
    eng::Templates::Register(kIsland2, Island(kLook2, "Island 2"));
    eng::Templates::Register(kIsland3, Island(kLook3, "Island 3"));
    eng::Templates::Register(kArrow, Arrow);
}

void mapLobbyScene::Build() {
    CameraAndSun();
    Sea();

    eng::GameObject* mapObject = eng::GameObject::Create("Map");
    auto* map = mapObject->AddComponent<mapParent>();
    map->tutorPfb = kTutorialIsland;
    map->islandPart1Pfb = kIsland1;
    map->islandPart2Pfb = kIsland2;
    map->islandPart3Pfb = kIsland3;
    map->arrowPfb = kArrow;
    // These become the materials of the dot discs, which Dots leaves without one.
    map->closeMaterial = eng::Material::Lit({0.72f, 0.76f, 0.84f, 1.f});
    map->openMaterial = eng::Material::Lit(uiKit::kGold);
    map->curMaterial = eng::Material::Lit({1.f, 0.45f, 0.12f, 1.f});

    eng::GameObject* root = eng::GameObject::Create("Map Lobby");
    auto* profile = root->AddComponent<playerManager>();
    auto* data = root->AddComponent<myDataFunc>();
    data->defaultData = sceneCatalog::kNewPlayerProfile;
    // The callbacks hold checked references, so one that runs after its target is destroyed does
    // nothing. The map's Init hangs on the player manager's list, not on this one, so that it
    // follows the profile values.
    data->StartIntitialization.push_back([profile = eng::Ref<playerManager>(profile)] {
        if (profile) profile->SetValues();
    });
    profile->StartIntits.push_back({[map = eng::Ref<mapParent>(map)] {
        if (map) map->Init();
    }});
    MapCanvas(*map);
}

}  // namespace kestrel
