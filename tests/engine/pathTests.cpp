// Course path: arc length, queries at and past the ends, lanes, and the road strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/path/CoursePath.h"
#include "engine/path/RoadMeshBuilder.h"
#include "engine/path/Spline.h"

namespace {

// Compares each axis on its own, so two points may pass while lying up to about 1.7 times eps
// apart.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

std::vector<glm::vec3> QuarterCircle(float radius, int points) {
    // From (radius, 0, 0) around to (0, 0, radius), turning left.
    std::vector<glm::vec3> out;
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 puts the last point exactly at 90 degrees; 12 points are about
        // 8.2 degrees apart. At least two points are needed, since one would divide zero by zero.
        const float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / (points - 1);
        out.push_back({radius * std::cos(a), 0.f, radius * std::sin(a)});
    }
    return out;
}

TEST(Spline, LengthOfKnownCurves) {
    const eng::Spline straight({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
    EXPECT_NEAR(straight.length(), 30.f, 1e-3f);
    // Two points only: the mirrored ends keep it straight too.
    EXPECT_NEAR(eng::Spline({{0, 1, 0}, {3, 1, 4}}).length(), 5.f, 1e-3f);
    const eng::Spline arc(QuarterCircle(10.f, 12));
    // A quarter of the circumference, 2 * pi * 10 / 4, is about 15.71. The tolerance is wider than
    // for straight lines because the spline only comes close to the circle between its points.
    EXPECT_NEAR(arc.length(), 5.f * std::numbers::pi_v<float>, 0.02f);
}

TEST(Spline, UnevenSpacingIsMeasuredByDistanceNotByPoint) {
    // Points crowded at the start: the middle by distance is still at z = 50.
    const eng::Spline s({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 100}});
    EXPECT_NEAR(s.length(), 100.f, 0.01f);
    // Halfway through the list would fall between z = 1 and z = 2, so this passes only when
    // distance along the curve is measured.
    ExpectNear(s.PointAtDistance(50.f), {0, 0, 50}, 0.01f);
    ExpectNear(s.PointAtDistance(1.5f), {0, 0, 1.5f}, 0.01f);
}

TEST(Spline, PointAndRotationAtStartMiddleAndPastTheEnd) {
    // Dense points: the natural ends leave the tangent within a degree or two of the circle's.
    const eng::Spline arc(QuarterCircle(10.f, 30));
    const float half = arc.length() / 2.f;
    // Half the arc is 45 degrees, where x and z are both 10 / sqrt(2), about 7.07.
    const float r2 = 10.f / std::numbers::sqrt2_v<float>;
    struct Case {
        float distance;
        glm::vec3 point;
        glm::vec3 forward;
    } cases[] = {
        {0.f, {10, 0, 0}, {0, 0, 1}},
        {-5.f, {10, 0, 0}, {0, 0, 1}},  // before the start: stops there
        {half, {r2, 0, r2}, glm::normalize(glm::vec3(-1, 0, 1))},
        {arc.length(), {0, 0, 10}, {-1, 0, 0}},
        {arc.length() + 7.f, {0, 0, 10}, {-1, 0, 0}},  // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ExpectNear(arc.PointAtDistance(c.distance), c.point, 0.02f);
        const glm::quat q = arc.RotationAtDistance(c.distance);
        // The rotation must turn local +Z onto the direction of travel. The curve is flat, so
        // local +Y has to stay straight up as well.
        ExpectNear(q * glm::vec3(0, 0, 1), c.forward, 0.03f);
        ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0}, 0.01f);
    }
}

TEST(Spline, RotationKeepsUpNearWorldUpOnSlopes) {
    const eng::Spline ramp({{0, 0, 0}, {0, 0, 10}, {0, 5, 20}, {0, 5, 30}});
    // The ramp climbs 5 over a run of 10, about 27 degrees, where up.y is about 0.89. The bound of
    // 0.8 leaves room for the curve being somewhat steeper between its points.
    for (float d = 0.f; d <= ramp.length(); d += 1.f) {
        const glm::quat q = ramp.RotationAtDistance(d);
        const glm::vec3 right = q * glm::vec3(1, 0, 0);
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        EXPECT_NEAR(right.y, 0.f, 1e-4f) << d;  // no roll
        EXPECT_GT(up.y, 0.8f) << d;
        ExpectNear(q * glm::vec3(0, 0, 1), ramp.TangentAtDistance(d), 1e-4f);
    }
}

TEST(Spline, LanesStayParallel) {
    const eng::Spline path({{0, 0, 0}, {0, 0, 20}, {15, 0, 35}, {15, 2, 60}});
    for (const float sideways : {-3.f, 2.5f}) {
        SCOPED_TRACE(sideways);
        const eng::Spline lane = path.Offset(sideways);
        for (float d = 0.f; d <= path.length(); d += 2.f) {
            const glm::vec3 p = path.PointAtDistance(d);
            const glm::vec3 right = path.RotationAtDistance(d) * glm::vec3(1, 0, 0);
            // The nearest lane point lies straight to the side, at the lane's distance.
            float best = 1e9f;
            glm::vec3 nearest{};
            // Searches the lane by brute force, as the same distance on path and lane does not
            // give neighbouring points: in a bend the two differ in length. Samples 0.05 apart are
            // at most about 0.025 off along the lane, which hardly changes a distance of 2.5 or 3.
            for (float e = 0.f; e <= lane.length(); e += 0.05f) {
                const float dist = glm::length(lane.PointAtDistance(e) - p);
                if (dist < best) best = dist, nearest = lane.PointAtDistance(e);
            }
            EXPECT_NEAR(best, std::abs(sideways), 0.03f) << d;
            // The length above has no sign, so this is the check that tells the sides apart: -3
            // must lie to the left of travel and 2.5 to the right.
            EXPECT_NEAR(glm::dot(nearest - p, right), sideways, 0.05f) << d;
        }
    }
}

TEST(CoursePath, QueriesAreInWorldSpaceOfItsObject) {
    eng::World world;
    auto* go = eng::GameObject::Create("path");
    go->transform().SetPosition({5, 1, 0});
    go->transform().SetEulerAngles({0, 90, 0});  // local forward is world +X
    auto* path = go->AddComponent<eng::CoursePath>();
    path->SetControlPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_NEAR(path->length(), 20.f, 1e-3f);
    // The control points are local: (0, 0, 10) turns into (10, 0, 0) and then moves by (5, 1, 0),
    // which gives (15, 1, 0).
    ExpectNear(path->PointAtDistance(10.f), {15, 1, 0}, 1e-3f);
    ExpectNear(path->RotationAtDistance(10.f) * glm::vec3(0, 0, 1), {1, 0, 0}, 1e-4f);
    // Past the length of 20 the query stops at the last point, so x is 5 + 20.
    ExpectNear(path->PointAtDistance(99.f), {25, 1, 0}, 1e-3f);

    eng::CoursePath* lane = path->CreateOffsetCopy(2.f, "lane");
    EXPECT_EQ(lane->gameObject().name(), "lane");
    // Right of travel along world +X is world -Z.
    ExpectNear(lane->PointAtDistance(10.f), {15, 1, -2}, 1e-3f);
}

TEST(RoadMeshBuilder, LaysAClosedSlabUnderAHolderWithKerbs) {
    eng::World world;
    auto* go = eng::GameObject::Create("course");
    auto* path = go->AddComponent<eng::CoursePath>();
    path->SetControlPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    auto* road = go->AddComponent<eng::RoadMeshBuilder>();
    road->width = 4.f;
    road->thickness = 0.5f;
    road->material = eng::Material::Lit({0.3f, 0.3f, 0.3f, 1.f});
    road->edgeMaterial = eng::Material::Lit({1, 1, 1, 1});
    road->Build();

    eng::GameObject* holder = road->meshHolder();
    // Asserted because the lines below read through the holder; the renderer and child count are
    // asserted for the same reason.
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "Road Mesh Holder");
    EXPECT_EQ(holder->transform().parent(), &go->transform());
    ASSERT_EQ(road->roadRenderer(), holder->GetComponent<eng::MeshRenderer>());
    ASSERT_EQ(holder->transform().childCount(), 1);
    EXPECT_NE(holder->transform().GetChild(0)->GetComponent<eng::MeshRenderer>(), nullptr);

    const eng::Mesh& mesh = *road->roadRenderer()->mesh;
    const eng::Bounds& b = mesh.bounds();
    // The path runs along the middle of the top face: a width of 4 reaches 2 to each side, and the
    // thickness goes down from y = 0 to -0.5.
    ExpectNear(b.min, {-2.f, -0.5f, 0.f}, 1e-3f);
    ExpectNear(b.max, {2.f, 0.f, 20.f}, 1e-3f);
    // Every face looks away from the slab's middle, so culling keeps the outside.
    const auto& v = mesh.vertices();
    ASSERT_GT(v.size(), 0u);
    // Each three vertices in a row form one triangle, so the average of the three is the middle of
    // that face.
    for (size_t i = 0; i < v.size(); i += 3) {
        const glm::vec3 c = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.f;
        // The reference point follows the face along the road, so a side face is judged by its
        // cross-section alone. The clamp keeps it half a unit inside the ends: for an end face at
        // z = 0 it stays at 0.5, where an unclamped point would give a dot product of zero and
        // fail.
        const glm::vec3 middle{0.f, -0.25f, std::clamp(c.z, 0.5f, 19.5f)};
        EXPECT_GT(glm::dot(v[i].normal, c - middle), 0.f) << i;
    }

    // Building again replaces the holder.
    road->Build();
    // The step lets the first holder go. Until then it may still be counted as a child, and the
    // count of one is what shows it was replaced and not added to.
    world.Step(1.f / 60.f);
    EXPECT_NE(road->meshHolder(), nullptr);
    EXPECT_EQ(go->transform().childCount(), 1);
}

}  // namespace
