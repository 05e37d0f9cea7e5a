#include "scenes/sceneryProps.h"

#include <glm/geometric.hpp>

#include "engine/core/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "scenes/sceneryInstances.h"

namespace kestrel {

namespace {

using eng::Primitives;
using shape = levelSettingSO::shape;

const glm::quat kUpright(1.f, 0.f, 0.f, 0.f);

// A tree: its trunk this thick and reaching half its height; the crown centred this high.
constexpr float kTrunkWidth = 0.35f;
constexpr float kTrunkShare = 0.5f;
constexpr float kCrownCentre = 0.72f;
constexpr float kCrownWidth = 0.5f;
constexpr float kConeCrownHeight = 0.75f;

// A pine: a short trunk under three tiers, each narrower than the one below.
constexpr float kPineTrunkWidth = 0.3f;
constexpr float kPineTrunkShare = 0.3f;
constexpr int kPineTiers = 3;
constexpr float kPineTierHeight = 0.42f;
constexpr float kPineLowestTier = 0.36f;
constexpr float kPineTierStep = 0.22f;
constexpr float kPineWidest = 0.6f;
constexpr float kPineNarrowing = 0.14f;
// The snow on a tier: its top this share of it, a little wider and lifted so it shows.
constexpr float kSnowCapShare = 0.42f;
constexpr float kSnowCapFlare = 1.06f;
constexpr float kSnowCapLift = 0.02f;

// A cactus: a column and two arms bent upward at different heights, on opposite sides.
constexpr float kCactusWidth = 0.17f;
constexpr float kArmWidth = 0.12f;
constexpr float kArmReach = 0.2f;
constexpr float kArmLength = 0.3f;
constexpr float kArmElbows[] = {0.42f, 0.58f};

// A boulder is wider than it is tall and sunk a little into the ground.
constexpr glm::vec3 kBoulderShape{1.4f, 1.f, 1.2f};
constexpr float kBoulderCentre = 0.35f;

// A butte: a rock column, a little wider than tall, under a cap of another colour.
constexpr glm::vec3 kButteShape{1.1f, 1.f, 0.9f};
constexpr float kButteCapHeight = 0.08f;
constexpr float kButteCapWidth = 1.04f;

// A lamp: a post, an arm toward the course, a lit globe and a halo around it.
constexpr float kLampHeight = 4.2f;
constexpr float kLampPostWidth = 0.14f;
constexpr float kLampArmLength = 1.1f;
constexpr float kLampArmThickness = 0.1f;
constexpr float kLampGlobe = 0.45f;
constexpr float kLampHalo = 1.7f;

glm::quat Yaw(float degrees) { return eng::math::FromEuler({0.f, degrees, 0.f}); }

void Tree(const sceneryProps::paints& paint, glm::vec3 foot, float h, bool cone,
          sceneryInstances& draw) {
    draw.Add(Primitives::Cylinder(), paint.stem, foot + glm::vec3(0.f, h * kTrunkShare / 2, 0.f),
             kUpright, {kTrunkWidth, h * kTrunkShare, kTrunkWidth});
    const float crownHeight = cone ? kConeCrownHeight : kCrownWidth;
    draw.Add(cone ? Primitives::Cone() : Primitives::Sphere(), paint.crown,
             foot + glm::vec3(0.f, h * kCrownCentre, 0.f), kUpright,
             glm::vec3(h * kCrownWidth, h * crownHeight, h * kCrownWidth));
}

void Pine(const sceneryProps::paints& paint, glm::vec3 foot, float h, const glm::quat& turn,
          sceneryInstances& draw) {
    draw.Add(Primitives::Cylinder(), paint.stem,
             foot + glm::vec3(0.f, h * kPineTrunkShare / 2, 0.f), turn,
             {kPineTrunkWidth, h * kPineTrunkShare, kPineTrunkWidth});
    for (int i = 0; i < kPineTiers; ++i) {
        const float width = h * (kPineWidest - kPineNarrowing * static_cast<float>(i));
        const float tier = h * kPineTierHeight;
        const glm::vec3 centre =
            foot +
            glm::vec3(0.f, h * (kPineLowestTier + kPineTierStep * static_cast<float>(i)), 0.f);
        draw.Add(Primitives::Cone(), paint.crown, centre, turn, {width, tier, width});
        if (!paint.tip) continue;
        // The cap is the tier's own tip scaled down, so it sits flush on the cone.
        const float capWidth = width * kSnowCapShare * kSnowCapFlare;
        draw.Add(Primitives::Cone(), paint.tip,
                 centre + glm::vec3(0.f, tier * (1.f - kSnowCapShare) / 2 + kSnowCapLift, 0.f),
                 turn, {capWidth, tier * kSnowCapShare, capWidth});
    }
}

void Cactus(const sceneryProps::paints& paint, glm::vec3 foot, float h, const glm::quat& turn,
            sceneryInstances& draw) {
    draw.Add(Primitives::Cylinder(), paint.stem, foot + glm::vec3(0.f, h / 2, 0.f), turn,
             {h * kCactusWidth, h, h * kCactusWidth});
    draw.Add(Primitives::Sphere(), paint.stem, foot + glm::vec3(0.f, h, 0.f), turn,
             glm::vec3(h * kCactusWidth));
    float side = 1.f;
    for (float elbow : kArmElbows) {
        const glm::vec3 right = turn * glm::vec3(side, 0.f, 0.f);
        const float arm = h * kArmWidth;
        // Out from the column, then up.
        draw.Add(Primitives::Box(), paint.crown,
                 foot + glm::vec3(0.f, h * elbow, 0.f) + right * (h * kArmReach / 2), turn,
                 {h * kArmReach, arm, arm});
        draw.Add(Primitives::Cylinder(), paint.crown,
                 foot + glm::vec3(0.f, h * (elbow + kArmLength / 2), 0.f) + right * (h * kArmReach),
                 turn, {arm, h * kArmLength, arm});
        side = -side;
    }
}

}  // namespace

sceneryProps::paints sceneryProps::PaintsOf(const levelSettingSO::sceneryKind& kind, float ground) {
    const bool plant = kind.form != shape::boulder && kind.form != shape::butte;
    // Every part of a plant takes the wind material, so the parts bend as one.
    auto paint = [&](glm::vec4 color) {
        if (!plant) return eng::Material::Lit(color);
        auto swaying = eng::Material::Wind(color);
        swaying->SetFloat("_WindGround", ground);
        return swaying;
    };
    paints p{paint(kind.stem), paint(kind.crown), nullptr};
    if (kind.tip.a > 0.f) p.tip = paint(kind.tip);
    return p;
}

float sceneryProps::Reach(shape form, float h) {
    switch (form) {
        case shape::broadleaf:
        case shape::conifer:
            return h * kCrownWidth / 2;
        case shape::pine:
            return h * kPineWidest / 2;
        case shape::cactus:
            return h * (kArmReach + kArmWidth / 2);
        case shape::boulder:
            return h * kBoulderShape.x / 2;
        case shape::butte:
            return h * kButteShape.x * kButteCapWidth / 2;
    }
    return h;
}

bool sceneryProps::Turns(shape form) { return form != shape::broadleaf && form != shape::conifer; }

void sceneryProps::Place(shape form, const paints& paint, glm::vec3 foot, float h, float yaw,
                         sceneryInstances& draw) {
    const glm::quat turn = Yaw(yaw);
    switch (form) {
        case shape::broadleaf:
        case shape::conifer:
            Tree(paint, foot, h, form == shape::conifer, draw);
            break;
        case shape::pine:
            Pine(paint, foot, h, turn, draw);
            break;
        case shape::cactus:
            Cactus(paint, foot, h, turn, draw);
            break;
        case shape::boulder:
            draw.Add(Primitives::Sphere(), paint.stem,
                     foot + glm::vec3(0.f, h * kBoulderCentre, 0.f), turn, kBoulderShape * h);
            break;
        case shape::butte:
            draw.Add(Primitives::Cylinder(), paint.stem, foot + glm::vec3(0.f, h / 2, 0.f), turn,
                     kButteShape * h);
            draw.Add(Primitives::Cylinder(), paint.crown, foot + glm::vec3(0.f, h, 0.f), turn,
                     {h * kButteShape.x * kButteCapWidth, h * kButteCapHeight,
                      h * kButteShape.z * kButteCapWidth});
            break;
    }
}

sceneryProps::lampPaints sceneryProps::PaintsOf(const levelSettingSO::lamps& lamps) {
    return {eng::Material::Lit(lamps.post), eng::Material::Unlit(lamps.light),
            eng::Material::Additive(lamps.halo)};
}

void sceneryProps::Lamp(const lampPaints& paint, glm::vec3 foot, glm::vec3 toCourse,
                        sceneryInstances& draw) {
    const glm::quat facing = glm::quatLookAt(-toCourse, glm::vec3(0.f, 1.f, 0.f));
    draw.Add(Primitives::Cylinder(), paint.post, foot + glm::vec3(0.f, kLampHeight / 2, 0.f),
             kUpright, {kLampPostWidth, kLampHeight, kLampPostWidth});
    const glm::vec3 top = foot + glm::vec3(0.f, kLampHeight, 0.f);
    draw.Add(Primitives::Box(), paint.post, top + toCourse * (kLampArmLength / 2), facing,
             {kLampArmThickness, kLampArmThickness, kLampArmLength});
    const glm::vec3 globe = top + toCourse * kLampArmLength - glm::vec3(0.f, kLampGlobe / 2, 0.f);
    draw.Add(Primitives::Sphere(), paint.light, globe, kUpright, glm::vec3(kLampGlobe));
    draw.Add(Primitives::Sphere(), paint.halo, globe, kUpright, glm::vec3(kLampHalo));
}

}  // namespace kestrel
