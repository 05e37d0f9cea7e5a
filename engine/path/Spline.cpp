/*
 * Turns control points into a curve that can be queried by travelled distance. The constructor
 * walks the curve in small parameter steps and records the running length in table_; a query looks
 * its distance up there, interpolates a parameter and evaluates the curve at it. With fewer than
 * two kept points the table stays empty and length_ is 0, so the public queries answer before
 * reaching ParamAtDistance or Evaluate, which both need a segment.
 */
#include "engine/path/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace eng {

namespace {
// Chord samples per segment for the arc-length table: well under a millimetre of error on
// course-sized bends.
constexpr int kSamplesPerSegment = 32;

float Knot(const glm::vec3& a, const glm::vec3& b) {
    // Centripetal parameterisation: no cusps or loops between unevenly spaced points.
    return std::sqrt(glm::length(b - a));
}
}  // namespace

Spline::Spline(std::vector<glm::vec3> controlPoints) {
    // Each point is compared with the last one kept. Coinciding neighbours would give equal knots,
    // and Evaluate divides by knot differences.
    for (const glm::vec3& p : controlPoints)
        if (points_.empty() || glm::length(p - points_.back()) > 1e-5f) points_.push_back(p);
    if (points_.size() < 2) return;

    const int segments = static_cast<int>(points_.size()) - 1;
    table_.reserve(static_cast<size_t>(segments) * kSamplesPerSegment + 1);
    table_.push_back({0.f, 0.f});
    glm::vec3 previous = points_.front();
    float distance = 0.f;
    for (int i = 1; i <= segments * kSamplesPerSegment; ++i) {
        const float param = static_cast<float>(i) / kSamplesPerSegment;
        const glm::vec3 p = Evaluate(param);
        distance += glm::length(p - previous);
        previous = p;
        table_.push_back({distance, param});
    }
    length_ = distance;
}

glm::vec3 Spline::Evaluate(float param) const {
    const int segments = static_cast<int>(points_.size()) - 1;
    // The final parameter belongs to the last segment: with 3 points, 2 becomes s = 1 and u = 1,
    // which gives the last point.
    const int s = std::clamp(static_cast<int>(std::floor(param)), 0, segments - 1);
    const float u = std::clamp(param - static_cast<float>(s), 0.f, 1.f);
    const glm::vec3& p1 = points_[s];
    const glm::vec3& p2 = points_[s + 1];
    // Beyond the ends the curve continues straight: mirrored phantom points.
    const glm::vec3 p0 = s > 0 ? points_[s - 1] : 2.f * p1 - p2;
    const glm::vec3 p3 = s + 2 <= segments ? points_[s + 2] : 2.f * p2 - p1;

    // Barry-Goldman pyramid.
    const float t0 = 0.f;
    const float t1 = t0 + Knot(p0, p1);
    const float t2 = t1 + Knot(p1, p2);
    const float t3 = t2 + Knot(p2, p3);
    // u covers the middle knot span only, so the curve passes through p1 at 0 and p2 at 1.
    const float t = t1 + (t2 - t1) * u;
    const glm::vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    const glm::vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    const glm::vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    const glm::vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const glm::vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

float Spline::ParamAtDistance(float distance) const {
    const float d = std::clamp(distance, 0.f, length_);
    // Finds the first sample beyond d and blends it with the one before: d = 2.2 between distances
    // 2.0 and 2.5 gives f = 0.4, so params 1.0 and 1.03125 yield 1.0125.
    auto it = std::upper_bound(table_.begin(), table_.end(), d,
                               [](float v, const Sample& s) { return v < s.distance; });
    // At the full length no sample lies beyond d.
    if (it == table_.end()) return table_.back().param;
    if (it == table_.begin()) return 0.f;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    const float span = hi.distance - lo.distance;
    const float f = span > 0.f ? (d - lo.distance) / span : 0.f;
    return lo.param + (hi.param - lo.param) * f;
}

glm::vec3 Spline::PointAtDistance(float distance) const {
    if (points_.empty()) return glm::vec3(0.f);
    if (points_.size() == 1) return points_.front();
    return Evaluate(ParamAtDistance(distance));
}

glm::vec3 Spline::TangentAtDistance(float distance) const {
    if (points_.size() < 2) return {0.f, 0.f, 1.f};
    constexpr float h = 1e-3f;
    const float maxParam = static_cast<float>(points_.size() - 1);
    const float param = ParamAtDistance(distance);
    // A central difference that turns one-sided at either end, keeping both samples on the curve.
    const glm::vec3 d =
        Evaluate(std::min(param + h, maxParam)) - Evaluate(std::max(param - h, 0.f));
    // When the two samples nearly coincide their difference gives no reliable direction, so the
    // segment's chord is used; dropping duplicates has kept its length above zero.
    if (glm::dot(d, d) > 1e-14f) return glm::normalize(d);
    const int s = std::clamp(static_cast<int>(param), 0, static_cast<int>(maxParam) - 1);
    return glm::normalize(points_[s + 1] - points_[s]);
}

glm::quat Spline::RotationAtDistance(float distance) const {
    return math::LookRotation(TangentAtDistance(distance), {0.f, 1.f, 0.f});
}

Spline Spline::Offset(float sideways, float up, float spacing) const {
    // Without a direction of travel there is no sideways, so a lone point comes back unshifted.
    if (points_.size() < 2) return *this;
    const int count =
        std::max(2, static_cast<int>(std::ceil(length_ / std::max(spacing, 0.01f))) + 1);
    std::vector<glm::vec3> shifted;
    shifted.reserve(count);
    for (int i = 0; i < count; ++i) {
        const float d = length_ * static_cast<float>(i) / static_cast<float>(count - 1);
        shifted.push_back(PointAtDistance(d) +
                          RotationAtDistance(d) * glm::vec3(sideways, up, 0.f));
    }
    return Spline(std::move(shifted));
}

}  // namespace eng
