#pragma once
// Draws a mesh with a material at its object's transform, while active and enabled.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer : public Behaviour {
  public:
    MeshRenderer();
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
    // Never moves (scenery): its shadow goes into the sun's cached map instead of being drawn
    // every frame. Moving, hiding or changing a static renderer redraws that whole map once.
    bool isStatic = false;

    // Whether the renderer draws it this frame.
    bool visible() const { return mesh && material && isActiveAndEnabled(); }
    // The mesh's bounds moved into world space (a box around the turned box).
    Bounds worldBounds() const;

    static const std::vector<MeshRenderer*>& All();
};

}  // namespace eng
