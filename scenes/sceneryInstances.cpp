#include "scenes/sceneryInstances.h"

#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace kestrel {

namespace {

// Metres of the square cells a material's pieces are merged in: whole-course meshes sent every
// piece behind and beside the camera through the vertex stage each frame, while cells out of
// its view are culled. Larger cells mean fewer draws, smaller ones less sent for nothing.
constexpr float kCellSide = 80.f;

// Cells are centred on the world's axes, so both sides of a course along one of them share
// their cells.
int Cell(float metres) { return static_cast<int>(std::floor(metres / kCellSide + 0.5f)); }

}  // namespace

sceneryInstances::batch& sceneryInstances::Batch(const std::shared_ptr<eng::Mesh>& mesh,
                                                 const std::shared_ptr<eng::Material>& material) {
    for (batch& b : batches_)
        if (b.mesh == mesh && b.material == material) return b;
    return batches_.emplace_back(batch{mesh, material, {}});
}

void sceneryInstances::Add(const std::shared_ptr<eng::Mesh>& mesh,
                           const std::shared_ptr<eng::Material>& material, glm::vec3 position,
                           const glm::quat& rotation, glm::vec3 scale) {
    const glm::mat4 m = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation) *
                        glm::scale(glm::mat4(1.f), scale);
    Batch(mesh, material).matrices.push_back(m);
}

void sceneryInstances::Start() {
    std::map<std::pair<int, int>, std::vector<eng::Mesh::Part>> cells;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const std::shared_ptr<eng::Material>& material = batches_[i].material;
        bool merged = false;  // with an earlier batch of the same material
        for (size_t j = 0; j < i && !merged; ++j) merged = batches_[j].material == material;
        if (merged) continue;
        cells.clear();
        for (size_t j = i; j < batches_.size(); ++j)
            if (batches_[j].material == material)
                for (const glm::mat4& m : batches_[j].matrices)
                    cells[{Cell(m[3].x), Cell(m[3].z)}].push_back({batches_[j].mesh.get(), m});
        for (const auto& [cell, parts] : cells) {
            eng::GameObject* piece = eng::GameObject::Create("Scenery Batch", &transform());
            piece->AddComponent<eng::MeshRenderer>(eng::Mesh::Combine(parts), material)->isStatic =
                true;
        }
    }
}

}  // namespace kestrel
