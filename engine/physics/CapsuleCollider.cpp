#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace eng {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::max(height, 0.f);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    ShapeChanged();
}

CapsuleCollider::Scaled CapsuleCollider::ScaledSize(const glm::vec3& scale) const {
    const int along = static_cast<int>(direction_);
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float radius = radius_ * across;
    // A capsule shorter than its width is a sphere.
    return {radius, std::max(height_ * scale[along] - 2.f * radius, 0.f)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    const auto [radius, cylinder] = ScaledSize(scale);
    switch (direction_) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        case Axis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

bool CapsuleCollider::ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const {
    // What the capsule constructors do (the capsule's own setMargin does nothing); a direction
    // change rebuilds the shape, so its axis is still this collider's.
    auto& capsule = static_cast<btCapsuleShape&>(shape);
    const auto [radius, cylinder] = ScaledSize(scale);
    btVector3 dimensions(radius, radius, radius);
    dimensions[capsule.getUpAxis()] = 0.5f * cylinder;
    capsule.btConvexInternalShape::setMargin(radius);
    capsule.setImplicitShapeDimensions(dimensions);
    return true;
}

}  // namespace eng
