#pragma once
// Draws asked for from code for this frame only (no renderer component): one mesh at a
// matrix, or one mesh many times in one instanced draw. Ask during Update or LateUpdate; the
// renderer draws them with this frame's cameras. The mesh and material must live until then.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

namespace eng {

class Material;
class Mesh;

class Graphics {
  public:
    struct Request {
        Mesh* mesh;
        Material* material;
        int firstMatrix;  // into matrices()
        int count;
        int layer;
        bool instanced;
    };
    // What was asked for this frame, counted even without a window (tests read them).
    struct Counts {
        int meshDraws = 0;       // single draws
        int instancedDraws = 0;  // instanced draws
        int instances = 0;       // matrices of the instanced draws
    };

    static void DrawMesh(Mesh& mesh, Material& material, const glm::mat4& matrix, int layer = 0);
    static void DrawMeshInstanced(Mesh& mesh, Material& material, const glm::mat4* matrices,
                                  int count, int layer = 0);
    static void DrawMeshInstanced(Mesh& mesh, Material& material,
                                  const std::vector<glm::mat4>& matrices, int layer = 0) {
        DrawMeshInstanced(mesh, material, matrices.data(), static_cast<int>(matrices.size()),
                          layer);
    }

    // Off in runs that never draw a frame (headless races): draw requests are dropped, and
    // behaviours whose per-frame work only feeds the picture (culling, layer matrices,
    // shader values) skip it. On by default.
    static bool drawing();
    static void SetDrawing(bool on);

    static Counts counts();
    static const std::vector<Request>& requests();
    static const std::vector<glm::mat4>& matrices();
    // The renderer's call once it drew them.
    static void ClearRequests();
    // Forgets this frame's requests and counts, as a new process would start (a new world counts
    // its frames from 0 again).
    static void Reset();

  private:
    struct Queue;
    static Queue& ThisFrame();
};

}  // namespace eng
