#pragma once
// A course that objects follow: a spline in the local space of its object, queried in world
// space. Distances stop at the path's ends. The object is assumed unscaled, so local and
// world lengths agree.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/path/Spline.h"

namespace eng {

class CoursePath : public Component {
  public:
    void SetControlPoints(std::vector<glm::vec3> localPoints);
    void SetSpline(Spline spline) { spline_ = std::move(spline); }
    const Spline& spline() const { return spline_; }

    float length() const { return spline_.length(); }
    glm::vec3 PointAtDistance(float distance) const;
    glm::quat RotationAtDistance(float distance) const;
    glm::vec3 TangentAtDistance(float distance) const;

    // A lane beside this one: a new object next to this path's (same parent and local pose)
    // carrying the copy shifted sideways (positive: right of travel).
    CoursePath* CreateOffsetCopy(float sideways, std::string name) const;

  private:
    Spline spline_;
};

}  // namespace eng
