#pragma once
// Lays a road strip along the CoursePath of its object: a slab `width` wide and `thickness`
// deep whose top follows the path, under a child "Road Mesh Holder" whose MeshRenderer draws
// it. With an edge material, white-line kerbs ride along as the holder's first child. The
// game hides and shows the road through the holder's renderer (and its first child's).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

class Spline;

class RoadMeshBuilder : public Component {
  public:
    float width = 6.f;
    float thickness = 0.3f;
    // Metres between cross-sections.
    float segmentLength = 1.f;
    std::shared_ptr<Material> material;
    // Null: no kerbs.
    std::shared_ptr<Material> edgeMaterial;
    float edgeWidth = 0.35f;
    float edgeHeight = 0.06f;

    // Builds the road (again) from the path's current shape.
    void Build();

    GameObject* meshHolder() const;
    // The holder's renderer; null before Build.
    MeshRenderer* roadRenderer() const;

    // A slab along the spline, its top centre line `sideways` metres right of the path and
    // `up` above it. Triangles wind clockwise seen from outside.
    static void AppendSlab(const Spline& spline, float sideways, float up, float width,
                           float thickness, float segmentLength, std::vector<glm::vec3>& positions,
                           std::vector<uint32_t>& indices);

  private:
    Ref<GameObject> holder_;
};

}  // namespace eng
