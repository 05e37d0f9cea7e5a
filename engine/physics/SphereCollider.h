#pragma once
// A sphere; a non-uniform scale stretches it by its largest axis.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    bool ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const override;

  private:
    float ScaledRadius(const glm::vec3& scale) const;
    float radius_ = 0.5f;
};

}  // namespace eng
