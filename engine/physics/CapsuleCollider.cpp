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

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    const int along = static_cast<int>(direction_);
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float radius = radius_ * across;
    // A capsule shorter than its width is a sphere.
    const float cylinder = std::max(height_ * scale[along] - 2.f * radius, 0.f);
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

}  // namespace eng
