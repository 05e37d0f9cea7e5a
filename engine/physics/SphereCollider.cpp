/*
 * Gives Bullet a sphere with the passed scale already multiplied into its radius, both when the
 * shape is made and when it is resized.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace eng {

void SphereCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.f);
    ShapeChanged();
}

float SphereCollider::ScaledRadius(const glm::vec3& scale) const {
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    return radius_ * std::max({scale.x, scale.y, scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

bool SphereCollider::ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const {
    // The cast holds only for a shape made by CreateShape.
    static_cast<btSphereShape&>(shape).setUnscaledRadius(ScaledRadius(scale));
    return true;
}

}  // namespace eng
