/*
 * Keeps each renderer in a shared instance list from constructor to destructor, and works out the
 * world-space box around its mesh.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/common.hpp>

#include "engine/render/InstanceList.h"

namespace eng {

MeshRenderer::MeshRenderer() { InstanceList<MeshRenderer>::Add(this); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh(std::move(mesh)), material(std::move(material)) {
    InstanceList<MeshRenderer>::Add(this);
}

MeshRenderer::~MeshRenderer() { InstanceList<MeshRenderer>::Remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return InstanceList<MeshRenderer>::All(); }

Bounds MeshRenderer::worldBounds() const {
    const glm::mat4 m = transform().localToWorldMatrix();
    const Bounds local = mesh ? mesh->bounds() : Bounds{};
    const glm::vec3 center = glm::vec3(m * glm::vec4(local.center(), 1.f));
    const glm::vec3 e = local.extents();
    glm::vec3 extent(0.f);
    // Each local axis adds its absolute reach in world space, so the box holds every turned
    // corner: extents (1, 1, 0) turned 45 degrees about Z reach 1.41 along both X and Y.
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(glm::vec3(m[axis])) * e[axis];
    return {center - extent, center + extent};
}

}  // namespace eng
