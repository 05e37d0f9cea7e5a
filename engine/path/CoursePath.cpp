/*
 * Answers world-space queries along a course by measuring distance on the local spline, then
 * applying the object's current transform. Moving the object therefore moves the course with no
 * rebuild.
 */
#include "engine/path/CoursePath.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

namespace eng {

void CoursePath::SetControlPoints(std::vector<glm::vec3> localPoints) {
    spline_ = Spline(std::move(localPoints));
}

glm::vec3 CoursePath::PointAtDistance(float distance) const {
    return transform().TransformPoint(spline_.PointAtDistance(distance));
}

glm::quat CoursePath::RotationAtDistance(float distance) const {
    const Transform& t = transform();
    const glm::vec3 forward = t.TransformDirection(spline_.TangentAtDistance(distance));
    // World up is applied after the transform, so an object rolled about its travel direction
    // still gives an upright rotation.
    return math::LookRotation(forward, {0.f, 1.f, 0.f});
}

glm::vec3 CoursePath::TangentAtDistance(float distance) const {
    return transform().TransformDirection(spline_.TangentAtDistance(distance));
}

CoursePath* CoursePath::CreateOffsetCopy(float sideways, std::string name) const {
    GameObject* lane = GameObject::Create(std::move(name), transform().parent());
    lane->transform().SetLocalPosition(transform().localPosition());
    lane->transform().SetLocalRotation(transform().localRotation());
    auto* path = lane->AddComponent<CoursePath>();
    // The shift is made in local space, which is why the lane takes this pose; later edits here do
    // not reach it.
    path->SetSpline(spline_.Offset(sideways));
    return path;
}

}  // namespace eng
