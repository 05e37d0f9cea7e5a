#pragma once
// A box of size metres along the object's local axes, scaled with the object.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& size);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    bool ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const override;

  private:
    glm::vec3 size_{1.f};
};

}  // namespace eng
