/*
 * Checks and stores a triangle list, then builds a Bullet shape from it on request. SetMesh leaves
 * either whole triangles with valid indices or nothing, and CreateShape indexes on the strength of
 * that without checking again. Scale goes into the shape's vertices, so the stored positions stay
 * local.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <numeric>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace eng {

namespace {

// Bullet's mesh shape only points at its triangles; this one keeps them.
class OwnedMeshShape : public btBvhTriangleMeshShape {
  public:
    // The base is initialised before mesh_, so get() still sees the pointer that is moved
    // afterwards.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

  private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

void MeshCollider::SetMesh(std::vector<glm::vec3> positions, std::vector<uint32_t> indices) {
    if (indices.empty()) {
        // Leftover positions are ignored: 8 positions give indices 0 to 5.
        indices.resize(positions.size() - positions.size() % 3);
        std::iota(indices.begin(), indices.end(), 0u);
    }
    for (uint32_t i : indices) {
        if (i < positions.size()) continue;
        LogWarning("MeshCollider on '" + gameObject().name() + "': index " + std::to_string(i) +
                   " is past its " + std::to_string(positions.size()) +
                   " positions; the mesh is not used");
        // This empties the vector being looped over, so the loop must end here.
        positions.clear();
        indices.clear();
        break;
    }
    // CreateShape reads three at a time; 7 indices become 6.
    indices.resize(indices.size() - indices.size() % 3);
    positions_ = std::move(positions);
    indices_ = std::move(indices);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    if (indices_.empty()) return std::make_unique<btEmptyShape>();
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < indices_.size(); i += 3)
        mesh->addTriangle(ToBt(positions_[indices_[i]] * scale),
                          ToBt(positions_[indices_[i + 1]] * scale),
                          ToBt(positions_[indices_[i + 2]] * scale));
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace eng
