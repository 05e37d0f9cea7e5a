#pragma once
// A surface of triangles (a road built along a curve, a landscape), scaled with its object.
// It is always static: it stays where its transform puts it and never becomes part of a
// body, even below one; moving parts take boxes, spheres and capsules.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
  public:
    // Triangles as indices into positions (local space); no indices: every three positions
    // are a triangle. A mesh with an index out of range is refused with a warning.
    void SetMesh(std::vector<glm::vec3> positions, std::vector<uint32_t> indices = {});
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    bool joinsBodies() const override { return false; }

  private:
    std::vector<glm::vec3> positions_;
    std::vector<uint32_t> indices_;
};

}  // namespace eng
