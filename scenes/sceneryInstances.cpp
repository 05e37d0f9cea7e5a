#include "scenes/sceneryInstances.h"

#include <glm/ext/matrix_transform.hpp>

#include "engine/render/Graphics.h"

namespace kestrel {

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

void sceneryInstances::Update() {
    for (const batch& b : batches_)
        eng::Graphics::DrawMeshInstanced(*b.mesh, *b.material, b.matrices);
}

}  // namespace kestrel
