#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"

namespace eng {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    return std::make_unique<btBoxShape>(ToBt(size_ * scale * 0.5f));
}

bool BoxCollider::ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const {
    // What btBoxShape's constructor does: the default margin off the half extents, then a
    // margin small enough for the thinnest side. Its setLocalScaling would round differently.
    auto& box = static_cast<btBoxShape&>(shape);
    const btVector3 half = ToBt(size_ * scale * 0.5f);
    box.btConvexInternalShape::setMargin(CONVEX_DISTANCE_MARGIN);
    const btScalar margin = box.getMargin();
    box.setImplicitShapeDimensions(half * box.getLocalScaling() -
                                   btVector3(margin, margin, margin));
    box.setSafeMargin(half);
    return true;
}

}  // namespace eng
