#pragma once
// A capsule along one local axis: height is the full length including both caps.
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Axis direction() const { return direction_; }
    void SetDirection(Axis axis);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    bool ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const override;

  private:
    // The cap radius and the straight part's length at a world scale.
    struct Scaled {
        float radius, cylinder;
    };
    Scaled ScaledSize(const glm::vec3& scale) const;

    float radius_ = 0.5f;
    float height_ = 2.f;
    Axis direction_ = Axis::Y;
};

}  // namespace eng
