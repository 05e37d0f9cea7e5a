#pragma once
// A smooth curve through control points (centripetal Catmull-Rom) measured by arc length.
// Distances are in metres from the first point; queries below 0 or past length() stop at the
// ends. Built once; every query is allocation-free.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace eng {

class Spline {
  public:
    Spline() = default;
    // Needs two or more points; consecutive duplicates are dropped.
    explicit Spline(std::vector<glm::vec3> controlPoints);

    float length() const { return length_; }
    const std::vector<glm::vec3>& controlPoints() const { return points_; }

    glm::vec3 PointAtDistance(float distance) const;
    // Unit direction of travel.
    glm::vec3 TangentAtDistance(float distance) const;
    // Forward along the tangent, up kept as near to world up as the tangent allows.
    glm::quat RotationAtDistance(float distance) const;

    // A parallel copy shifted sideways (positive: to the right of travel) and up, sampled
    // every `spacing` metres so it stays parallel through the bends.
    Spline Offset(float sideways, float up = 0.f, float spacing = 1.f) const;

  private:
    struct Sample {
        float distance;
        float param;  // segment index + fraction
    };
    glm::vec3 Evaluate(float param) const;
    float ParamAtDistance(float distance) const;

    std::vector<glm::vec3> points_;
    std::vector<Sample> table_;
    float length_ = 0.f;
};

}  // namespace eng
