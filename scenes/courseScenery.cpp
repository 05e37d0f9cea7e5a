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
#include "scenes/sceneryProps.h"

namespace kestrel {

namespace {

using Env = gameplayManager::EnvLevelState;
using eng::Material;
using eng::Primitives;

constexpr float kSegment = 10.f;
// Pieces overlap their neighbours by this much, so no seam shows between them.
constexpr float kPieceOverlap = 0.3f;
// The road: a slab sunk a little under the course line, kerbs on its edges, a centre stripe
// with gaps.
constexpr float kRoadThickness = 0.4f;
constexpr float kRoadSink = 0.02f;
constexpr float kKerbWidth = 0.4f;
constexpr float kKerbHeight = 0.15f;
constexpr float kStripeWidth = 0.25f;
constexpr float kStripeThickness = 0.02f;
constexpr float kStripeLift = 0.005f;
constexpr float kStripeShare = 0.4f;
// Water spills past the course's width over a bed deep below it.
constexpr float kWaterBed = -2.6f;
constexpr float kWaterSpill = 6.f;
constexpr float kBedThickness = 0.4f;
// Lava lies a little below the course line in a basin of rock a little wider than it.
constexpr float kLavaSink = 0.08f;
constexpr float kLavaBedDepth = 0.3f;
constexpr float kLavaBedSpill = 2.f;
constexpr float kChasmThickness = 0.02f;
// The chasm's void lies just above the meadow (0.35 below the course); it spills this far past
// the course's width. Its far wall shows this deep along the course, its near rim less.
constexpr float kChasmTop = 0.32f;
constexpr float kChasmSpill = 16.f;
constexpr float kCliffDepth = 1.6f;
constexpr float kRimDepth = 0.4f;
// Metres of road behind the start line, for the start page's view.
constexpr float kRoadBehindStart = 20.f;
// The flat land reaches this far past the course's extent, this far below it; the hills
// beyond it, on either side, are this wide (overlapping the land by a little), this far
// below the course and sampled this finely.
constexpr float kLandMargin = 60.f;
constexpr float kLandBelowCourse = courseScenery::kLandBelowCourse;
constexpr float kHillsWidth = 80.f;
constexpr float kHillsOverlap = 15.f;
constexpr float kHillsBelowCourse = 0.5f;
constexpr int kHillsSamples = 40;
// Scenery stands this far either way of its place, its foot this deep in the land, and this
// far clear of the ground's outer edge.
constexpr float kSceneryJitter = 3.f;
constexpr float kScenerySink = 0.05f;
constexpr float kGroundClearance = 1.f;
// In a bend the far corners of a wide ground (a chasm) swing this far along the course.
constexpr float kBendReach = 6.f;
// Lamps stand this far out from the course's edge (past the warning signs) and this far from
// any stretch that is not road.
constexpr float kLampOut = 3.f;
constexpr float kLampClearance = 3.f;
// How far beside the course the scenery's shadows are kept: the farthest trees and their shadows.
constexpr float kShadowedBeside = 35.f;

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

// The materials of one setting, made once per level.
struct palette {
    explicit palette(const levelSettingSO& look)
        : asphalt(Material::Lit(look.asphalt)),
          kerb(Material::Lit(look.kerb)),
          stripe(Material::Lit(look.stripe)),
          waterBed(Material::Lit(look.waterBed)),
          water(Material::Water()),
          lava(Material::Lava()),
          lavaBed(Material::Lit(look.lavaBed)),
          cliff(Material::Lit(look.cliff)),
          heat(Material::Additive(look.lavaHeat)),
          // Wind, though it lies too low to bend: the wind debug view paints the gusts on it.
          land(Material::Wind(look.land)) {
        // The land after what stands on it and the water's bed (under the land wherever the
        // course runs low) after the land, so their hidden pixels are not shaded.
        land->drawOrder = 1;
        waterBed->drawOrder = 2;
        // Nothing static stands over the road tops or the land: their static shadows are baked.
        asphalt->bakedGroundShadows = true;
        land->bakedGroundShadows = true;
        water->SetVector("_DeepColor", look.waterDeep);
        water->SetVector("_ShallowColor", look.waterShallow);
        lava->SetVector("_GlowColor", look.lavaGlow);
        lava->SetVector("_CrustColor", look.lavaCrust);
    }
    std::shared_ptr<Material> asphalt, kerb, stripe, waterBed, water, lava, lavaBed, cliff, heat,
        land;
    // A hole reads as a chasm in every setting: a void darker than any shadow.
    std::shared_ptr<Material> chasm = Material::Unlit({0.02f, 0.015f, 0.03f, 1.f});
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
        const float length = to - from + kPieceOverlap;
        const glm::vec3 at = course.PointAtDistance(mid);
        const glm::quat turn = course.RotationAtDistance(mid);
        const glm::vec3 right = turn * glm::vec3(1.f, 0.f, 0.f);
        const float w = courseScenery::kCourseWidth;
        switch (kind) {
            case Env::road:
                Slab(paint.asphalt, at - glm::vec3(0.f, kRoadThickness / 2 + kRoadSink, 0.f), turn,
                     {w, kRoadThickness, length});
                for (float side : {-1.f, 1.f})
                    draw.Add(Primitives::Box(), paint.kerb,
                             at + right * (side * (w / 2 + kKerbWidth / 2)), turn,
                             {kKerbWidth, kKerbHeight, length});
                draw.Add(Primitives::Box(), paint.stripe, at + glm::vec3(0.f, kStripeLift, 0.f),
                         turn, {kStripeWidth, kStripeThickness, length * kStripeShare});
                break;
            case Env::water:
                Slab(paint.waterBed, at + glm::vec3(0.f, kWaterBed, 0.f), turn,
                     {w + kWaterSpill, kBedThickness, length});
                courseScenery::Shape("Water", surface, paint.water, {at.x, waterHeight, at.z},
                                     {w + kWaterSpill, 1.f, length}, turn, parent);
                break;
            case Env::lava:
                Slab(paint.lavaBed, at - glm::vec3(0.f, kLavaBedDepth, 0.f), turn,
                     {w + kLavaBedSpill, kBedThickness, length});
                courseScenery::Shape("Lava", surface, paint.lava,
                                     at - glm::vec3(0.f, kLavaSink, 0.f), {w, 1.f, length}, turn,
                                     parent);
                break;
            case Env::hole:
                // Across the meadow too, so the gap cuts the land and not just the road.
                draw.Add(Primitives::Box(), paint.chasm, at - glm::vec3(0.f, kChasmTop, 0.f), turn,
                         {w + kChasmSpill, kChasmThickness, length});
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

// The height of the flat land: below the course's lowest point.
float LandHeight(const levelFile& level) {
    float lowest = 1e9f;
    for (const glm::vec3& p : level.course) lowest = std::min(lowest, p.y);
    return lowest - kLandBelowCourse;
}

// Metres from the course line to the outer edge of a stretch's ground.
float HalfWidth(Env kind) {
    const float w = courseScenery::kCourseWidth;
    switch (kind) {
        case Env::road:
            return w / 2 + kKerbWidth;
        case Env::water:
            return (w + kWaterSpill) / 2;
        case Env::lava:
            return (w + kLavaBedSpill) / 2;
        case Env::hole:
            return (w + kChasmSpill) / 2;
    }
    return w / 2;
}

// The outer edge of every ground from `from` to `to` along the course; past its end, the
// finish area's.
float WidestGround(const levelFile& level, float from, float to, float courseLength) {
    float widest = to > courseLength ? courseScenery::kFinishWidth / 2 : 0.f;
    for (size_t i = 0; i < level.grounds.size(); ++i) {
        const float start = level.grounds[i].start;
        const float stop = i + 1 < level.grounds.size() ? level.grounds[i + 1].start : courseLength;
        if (start <= to && stop >= from)
            widest = std::max(widest, HalfWidth(level.grounds[i].kind));
    }
    return widest;
}

// The setting's scenery kinds at places along both sides, picked by weight, each moved out
// past any ground it would reach over: no tree stands in water or over a chasm.
void Scenery(const levelSettingSO& look, const levelFile& level, const eng::CoursePath& course,
             sceneryInstances& draw) {
    const float ground = LandHeight(level);
    float total = 0.f;
    std::vector<sceneryProps::paints> paints;
    for (const levelSettingSO::sceneryKind& kind : look.scenery) {
        total += kind.weight;
        paints.push_back(sceneryProps::PaintsOf(kind, ground));
    }
    if (total <= 0.f) return;
    sceneryDice dice(level.scenerySeed);
    for (float d = 0.f; d < course.length(); d += look.scenerySpacing) {
        const glm::vec3 right = course.RotationAtDistance(d) * glm::vec3(1.f, 0.f, 0.f);
        for (float side : {-1.f, 1.f}) {
            float out =
                courseScenery::kCourseWidth / 2 + dice.Range(look.sceneryNear, look.sceneryFar);
            const float along = d + dice.Range(-kSceneryJitter, kSceneryJitter);
            const float size = dice.Range(0.f, 1.f);
            float pick = dice.Range(0.f, total);
            size_t k = 0;
            while (k + 1 < look.scenery.size() && pick >= look.scenery[k].weight)
                pick -= look.scenery[k++].weight;
            const levelSettingSO::sceneryKind& kind = look.scenery[k];
            const float yaw = sceneryProps::Turns(kind.form) ? dice.Range(0.f, 360.f) : 0.f;
            const float h = kind.minHeight + (kind.maxHeight - kind.minHeight) * size;
            const float reach = sceneryProps::Reach(kind.form, h);
            // Clear of every ground it could reach over, water, chasm and finish area included.
            const float window = reach + kGroundClearance + kBendReach;
            const float edge = WidestGround(level, along - window, along + window, course.length());
            out = std::max({out, edge + reach + kGroundClearance,
                            courseScenery::kCourseWidth / 2 + reach + kind.awayFromRoad});
            glm::vec3 foot = course.PointAtDistance(along) + right * (side * out);
            foot.y = ground - kScenerySink;
            sceneryProps::Place(kind.form, paints[k], foot, h, yaw, draw);
        }
    }
}

// Lamps along the road's sides, on land only: none stands in water, lava or a chasm.
void Lamps(const levelSettingSO::lamps& lamps, const levelFile& level,
           const eng::CoursePath& course, sceneryInstances& draw) {
    if (lamps.spacing <= 0.f) return;
    const sceneryProps::lampPaints paint = sceneryProps::PaintsOf(lamps);
    // One side half a spacing after the other, so the lights alternate.
    for (float side : {-1.f, 1.f})
        for (float d = side < 0 ? 0.f : lamps.spacing / 2; d < course.length();
             d += lamps.spacing) {
            if (level.GroundAt(d - kLampClearance) != Env::road ||
                level.GroundAt(d + kLampClearance) != Env::road)
                continue;
            const glm::vec3 right = course.RotationAtDistance(d) * glm::vec3(1.f, 0.f, 0.f);
            glm::vec3 foot = course.PointAtDistance(d) +
                             right * (side * (courseScenery::kCourseWidth / 2 + kLampOut));
            foot.y = LandHeight(level) - kScenerySink;
            sceneryProps::Lamp(paint, foot, right * -side, draw);
        }
}

eng::Bounds CourseBox(const levelFile& level) {
    eng::Bounds box{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (const glm::vec3& p : level.course) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

void Land(const palette& paint, const levelSettingSO& look, const levelFile& level) {
    const auto [low, high] = CourseBox(level);
    const glm::vec3 centre = (low + high) / 2.f;
    const glm::vec3 size = high - low + glm::vec3(2 * kLandMargin);
    paint.land->SetFloat("_WindGround", LandHeight(level));
    courseScenery::Shape("Land", Primitives::Plane(), paint.land,
                         {centre.x, LandHeight(level), centre.z}, {size.x, 1.f, size.z},
                         glm::quat(1.f, 0.f, 0.f, 0.f));
    for (float side : {-1.f, 1.f}) {
        eng::GameObject* hills = eng::GameObject::Create("Hills");
        hills->transform().SetLocalPosition({side < 0 ? low.x - kLandMargin - kHillsWidth / 2
                                                      : high.x + kLandMargin - kHillsOverlap,
                                             low.y - kHillsBelowCourse, low.z - kLandMargin});
        auto* land = hills->AddComponent<eng::Landscape>();
        land->isStatic = true;
        land->material->drawOrder = 1;  // behind the plants beside the course: after them
        land->lowColor = look.hillsLow;
        land->midColor = look.hillsMid;
        land->highColor = look.hillsHigh;
        land->GenerateHills(kHillsSamples, {kHillsWidth, size.z}, look.hillsHeight,
                            level.scenerySeed + (side < 0 ? 11u : 23u));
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
    go->AddComponent<eng::MeshRenderer>(mesh, std::move(material))->isStatic = true;
    return go;
}

void courseScenery::Build(const levelFile& level, const eng::CoursePath& course,
                          const levelSettingSO& look) {
    eng::RenderSettings& air = eng::RenderSettings::Current();
    air.ambientSky = look.ambientSky;
    air.ambientGround = look.ambientGround;
    air.fogColor = look.fogColor;
    air.fogStart = look.fogStart;
    air.fogEnd = look.fogEnd;
    eng::GameObject* sun = eng::GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles(look.sunAngles);
    auto* light = sun->AddComponent<eng::Light>();
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    const eng::Bounds box = CourseBox(level);
    light->staticShadowArea = {box.min - glm::vec3(kShadowedBeside, 3.f, kShadowedBeside),
                               box.max + glm::vec3(kShadowedBeside, 8.f, kShadowedBeside)};

    const palette paint(look);
    auto* ground = eng::GameObject::Create("Scenery")->AddComponent<sceneryInstances>();
    Grounds(paint, level, course, *ground);
    auto* roadside = eng::GameObject::Create(kRoadsideName)->AddComponent<sceneryInstances>();
    Scenery(look, level, course, *roadside);
    Lamps(look.lights, level, course, *roadside);
    Land(paint, look, level);
    levelEnvironment::Build(level, course, look);
}

}  // namespace kestrel
