#pragma once
// The low-poly building shapes, flat shaded, each built once and shared. Unit sized and centred
// on the origin; scale them with the transform.
#include <memory>

#include "engine/render/Mesh.h"

namespace eng {

class Primitives {
  public:
    // 1 x 1 x 1.
    static const std::shared_ptr<Mesh>& Box();
    // Radius 0.5, height 1 along Y, 12 sides.
    static const std::shared_ptr<Mesh>& Cylinder();
    // Diameter 1, a once-divided icosahedron.
    static const std::shared_ptr<Mesh>& Sphere();
    // Radius 0.5, total height 2 along Y (like a body).
    static const std::shared_ptr<Mesh>& Capsule();
    // Base radius 0.5 at y = -0.5, tip at y = 0.5, 12 sides.
    static const std::shared_ptr<Mesh>& Cone();
    // 1 x 1 in the XY plane, facing -Z (toward a camera that looks along +Z).
    static const std::shared_ptr<Mesh>& Quad();
    // 1 x 1 in the XZ plane, facing up, 1 cell.
    static const std::shared_ptr<Mesh>& Plane();
    // A new 1 x 1 plane facing up, cut into cellsX x cellsZ cells (for waves and ground).
    static std::shared_ptr<Mesh> Grid(int cellsX, int cellsZ);
};

}  // namespace eng
