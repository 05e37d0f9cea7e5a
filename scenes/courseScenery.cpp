#include "scenes/courseScenery.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/path/CoursePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Landscape.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "game/physicsLayers.h"
#include "scenes/levelEnvironment.h"
#include "scenes/sceneryInstances.h"

namespace kestrel {

namespace {

using Env = gameplayManager::EnvLevelState;
using eng::Material;
using eng::Primitives;

constexpr float kSegment = 10.f;
constexpr float kRoadThickness = 0.4f;
constexpr float kWaterBed = -2.6f;
constexpr float kTreeSpacing = 12.f;
// The chasm's void lies just above the meadow (0.35 below the course); it spills this far past
// the course's width. Its far wall shows this deep along the course, its near rim less.
constexpr float kChasmTop = 0.32f;
constexpr float kChasmSpill = 16.f;
constexpr float kCliffDepth = 1.6f;
constexpr float kRimDepth = 0.4f;
// Metres of road behind the start line, for the start page's view.
constexpr float kRoadBehindStart = 20.f;

// Small deterministic numbers for the scenery, apart from the race's random source.
class sceneryDice {
  public:
    explicit sceneryDice(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Range(float min, float max) {
        state_ = state_ * 1664525u + 1013904223u;
        return min + (max - min) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

  private:
    uint32_t state_;
};

struct palette {
    std::shared_ptr<Material> asphalt = Material::Lit({0.36f, 0.37f, 0.42f, 1.f});
    std::shared_ptr<Material> kerb = Material::Lit({0.95f, 0.95f, 0.92f, 1.f});
    std::shared_ptr<Material> stripe = Material::Lit({1.f, 0.86f, 0.3f, 1.f});
    std::shared_ptr<Material> sand = Material::Lit({0.93f, 0.82f, 0.58f, 1.f});
    std::shared_ptr<Material> water = Material::Water();
    std::shared_ptr<Material> lava = Material::Lava();
    std::shared_ptr<Material> basalt = Material::Lit({0.2f, 0.18f, 0.18f, 1.f});
    // A hole reads as a chasm: a void darker than any shadow, cliff faces of bare rock.
    std::shared_ptr<Material> chasm = Material::Unlit({0.02f, 0.015f, 0.03f, 1.f});
    std::shared_ptr<Material> cliff = Material::Lit({0.36f, 0.27f, 0.22f, 1.f});
    std::shared_ptr<Material> heat = Material::Additive({1.f, 0.32f, 0.05f, 0.14f});
    std::shared_ptr<Material> grass = Material::Lit({0.47f, 0.8f, 0.34f, 1.f});
    std::shared_ptr<Material> trunk = Material::Wind({0.55f, 0.36f, 0.22f, 1.f});
    std::shared_ptr<Material> leaves = Material::Wind({0.25f, 0.68f, 0.3f, 1.f});
    std::shared_ptr<Material> pine = Material::Wind({0.16f, 0.52f, 0.32f, 1.f});
};

// A floor piece the ragdolls, thrown vehicles and the surfboard's ray meet; drawn apart.
void Floor(glm::vec3 position, const glm::quat& rotation, glm::vec3 size, eng::Transform* parent) {
    eng::GameObject* piece = eng::GameObject::Create("Floor", parent);
    piece->SetLayer(physicsLayers::kCourseFloor);
    piece->transform().SetPositionAndRotation(position, rotation);
    piece->AddComponent<eng::BoxCollider>()->SetSize(size);
}

struct groundBuilder {
    const palette& paint;
    const eng::CoursePath& course;
    sceneryInstances& draw;
    eng::Transform* parent;
    // Built once, shared by every water and lava piece.
    std::shared_ptr<eng::Mesh> surface = Primitives::Grid(8, 4);

    // A solid slab drawn with the batch and met by the floor.
    void Slab(const std::shared_ptr<Material>& paintOf, glm::vec3 at, const glm::quat& turn,
              glm::vec3 size) {
        draw.Add(Primitives::Box(), paintOf, at, turn, size);
        Floor(at, turn, size, parent);
    }

    // One piece of a stretch's ground, from distance `from` to `to` along the course.
    void Piece(Env kind, float waterHeight, float from, float to) {
        const float mid = (from + to) / 2.f;
        const float length = to - from + 0.3f;
        const glm::vec3 at = course.PointAtDistance(mid);
        const glm::quat turn = course.RotationAtDistance(mid);
        const glm::vec3 right = turn * glm::vec3(1.f, 0.f, 0.f);
        const float w = courseScenery::kCourseWidth;
        switch (kind) {
            case Env::road:
                Slab(paint.asphalt, at - glm::vec3(0.f, kRoadThickness / 2 + 0.02f, 0.f), turn,
                     {w, kRoadThickness, length});
                for (float side : {-1.f, 1.f})
                    draw.Add(Primitives::Box(), paint.kerb, at + right * (side * (w / 2 + 0.2f)),
                             turn, {0.4f, 0.15f, length});
                draw.Add(Primitives::Box(), paint.stripe, at + glm::vec3(0.f, 0.005f, 0.f), turn,
                         {0.25f, 0.02f, length * 0.4f});
                break;
            case Env::water:
                Slab(paint.sand, at + glm::vec3(0.f, kWaterBed, 0.f), turn,
                     {w + 6.f, 0.4f, length});
                courseScenery::Shape("Water", surface, paint.water, {at.x, waterHeight, at.z},
                                     {w + 6.f, 1.f, length}, turn, parent);
                break;
            case Env::lava:
                Slab(paint.basalt, at - glm::vec3(0.f, 0.3f, 0.f), turn, {w + 2.f, 0.4f, length});
                courseScenery::Shape("Lava", surface, paint.lava, at - glm::vec3(0.f, 0.08f, 0.f),
                                     {w, 1.f, length}, turn, parent);
                break;
            case Env::hole:
                // Across the meadow too, so the gap cuts the land and not just the road.
                draw.Add(Primitives::Box(), paint.chasm, at - glm::vec3(0.f, kChasmTop, 0.f), turn,
                         {w + kChasmSpill, 0.02f, length});
                break;
        }
    }

    // The far and near walls of a chasm from `from` to `to`, seen from the approach.
    void ChasmWalls(float from, float to) {
        const float w = courseScenery::kCourseWidth;
        for (const auto& [d, depth] : {std::pair{to - kCliffDepth / 2, kCliffDepth},
                                       std::pair{from + kRimDepth / 2, kRimDepth}}) {
            const glm::vec3 at = course.PointAtDistance(d);
            draw.Add(Primitives::Box(), paint.cliff,
                     at - glm::vec3(0.f, kChasmTop - 0.02f, 0.f) + glm::vec3(0.f, -0.005f, 0.f),
                     course.RotationAtDistance(d), {w + kChasmSpill, 0.02f, depth});
        }
    }

    // Heat over a lava stretch: a glow hanging over it and embers rising out of it.
    void Heat(float from, float to) {
        const float mid = (from + to) / 2.f;
        const glm::vec3 at = course.PointAtDistance(mid);
        const glm::quat turn = course.RotationAtDistance(mid);
        courseScenery::Shape("Lava Glow", Primitives::Box(), paint.heat,
                             at + glm::vec3(0.f, 0.35f, 0.f),
                             {courseScenery::kCourseWidth, 0.8f, to - from}, turn, parent);
        eng::GameObject* embers = eng::GameObject::Create("Lava Embers", parent);
        embers->transform().SetPositionAndRotation(at + glm::vec3(0.f, 0.2f, 0.f), turn);
        auto* sparks = embers->AddComponent<eng::ParticleSystem>();
        sparks->looping = true;
        sparks->duration = 1.f;
        sparks->emissionRate = 10.f * (to - from) / kSegment;
        sparks->startLifetime = 1.6f;
        // Every way and slowly, then drifting up on the heat.
        sparks->startSpeed = 0.6f;
        sparks->gravity = -0.25f;
        sparks->randomness = 0.6f;
        sparks->startSize = 0.35f;
        sparks->endSize = 0.08f;
        sparks->startColor = {1.f, 0.75f, 0.25f, 1.f};
        sparks->endColor = {1.f, 0.2f, 0.02f, 0.f};
        sparks->coneAngle = 180.f;
        sparks->shapeRadius = std::min(courseScenery::kCourseWidth, to - from) / 2.f;
        sparks->maxParticles = 96;
    }
};

void Grounds(const palette& paint, const levelFile& level, const eng::CoursePath& course,
             sceneryInstances& draw) {
    eng::GameObject* holder = eng::GameObject::Create("Course Ground");
    groundBuilder ground{paint, course, draw, &holder->transform()};
    const glm::quat startTurn = course.RotationAtDistance(0.f);
    ground.Slab(paint.asphalt,
                course.PointAtDistance(0.f) +
                    startTurn * glm::vec3(0.f, -kRoadThickness / 2 - 0.02f, -kRoadBehindStart / 2),
                startTurn, {courseScenery::kCourseWidth, kRoadThickness, kRoadBehindStart});
    const float end = course.length();
    for (size_t i = 0; i < level.grounds.size(); ++i) {
        const levelFile::ground& g = level.grounds[i];
        const float stop = i + 1 < level.grounds.size() ? level.grounds[i + 1].start : end;
        for (float from = g.start; from < stop; from += kSegment)
            ground.Piece(g.kind, g.waterHeight, from, std::min(stop, from + kSegment));
        if (g.kind == Env::lava) ground.Heat(g.start, stop);
        if (g.kind == Env::hole) ground.ChasmWalls(g.start, stop);
    }
}

void Trees(const palette& paint, const levelFile& level, const eng::CoursePath& course,
           sceneryInstances& draw) {
    sceneryDice dice(level.scenerySeed);
    const glm::quat upright(1.f, 0.f, 0.f, 0.f);
    for (float d = 0.f; d < course.length(); d += kTreeSpacing) {
        const glm::quat turn = course.RotationAtDistance(d);
        const glm::vec3 right = turn * glm::vec3(1.f, 0.f, 0.f);
        for (float side : {-1.f, 1.f}) {
            const float out = courseScenery::kCourseWidth / 2 + dice.Range(4.f, 18.f);
            const glm::vec3 at = course.PointAtDistance(d + dice.Range(-3.f, 3.f)) +
                                 right * (side * out) - glm::vec3(0.f, 0.05f, 0.f);
            const float h = dice.Range(3.f, 7.f);
            draw.Add(Primitives::Cylinder(), paint.trunk, at + glm::vec3(0.f, h * 0.25f, 0.f),
                     upright, {0.35f, h * 0.5f, 0.35f});
            const bool conifer = dice.Range(0.f, 1.f) < 0.5f;
            draw.Add(conifer ? Primitives::Cone() : Primitives::Sphere(),
                     conifer ? paint.pine : paint.leaves, at + glm::vec3(0.f, h * 0.72f, 0.f),
                     upright, glm::vec3(h * 0.5f, h * (conifer ? 0.75f : 0.5f), h * 0.5f));
        }
    }
}

void Land(const palette& paint, const levelFile& level) {
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : level.course) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const float margin = 60.f;
    const glm::vec3 centre = (low + high) / 2.f;
    const glm::vec3 size = high - low + glm::vec3(2 * margin);
    courseScenery::Shape("Meadow", Primitives::Plane(), paint.grass,
                         {centre.x, low.y - courseScenery::kMeadowDepth, centre.z},
                         {size.x, 1.f, size.z}, glm::quat(1.f, 0.f, 0.f, 0.f));
    for (float side : {-1.f, 1.f}) {
        eng::GameObject* hills = eng::GameObject::Create("Hills");
        hills->transform().SetLocalPosition(
            {side < 0 ? low.x - margin - 40.f : high.x + 45.f, low.y - 0.5f, low.z - margin});
        hills->AddComponent<eng::Landscape>()->GenerateHills(
            40, {80.f, size.z}, 26.f, level.scenerySeed + (side < 0 ? 11u : 23u));
    }
}

}  // namespace

eng::GameObject* courseScenery::Shape(const std::string& name,
                                      const std::shared_ptr<eng::Mesh>& mesh,
                                      std::shared_ptr<eng::Material> material, glm::vec3 position,
                                      glm::vec3 scale, const glm::quat& rotation,
                                      eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->transform().SetPositionAndRotation(position, rotation);
    go->transform().SetLocalScale(scale);
    go->AddComponent<eng::MeshRenderer>(mesh, std::move(material));
    return go;
}

void courseScenery::Build(const levelFile& level, const eng::CoursePath& course) {
    eng::RenderSettings& air = eng::RenderSettings::Current();
    air.fogStart = 40.f;
    air.fogEnd = 190.f;
    eng::GameObject* sun = eng::GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<eng::Light>();

    const palette paint;
    auto* draw = eng::GameObject::Create("Scenery")->AddComponent<sceneryInstances>();
    Grounds(paint, level, course, *draw);
    Trees(paint, level, course, *draw);
    Land(paint, level);
    levelEnvironment::Build(level, course);
}

}  // namespace kestrel
