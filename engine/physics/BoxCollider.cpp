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

}  // namespace eng
