#pragma once
// Draws a canvas mesh, each run with the program of its kind (flat or rounded rectangles,
// sprites with or without rounded corners, distance-field text from the shared font atlas).
// Programs are built on first use; GL objects are remade after a new context. Only the vertices
// and indices that differ from what the buffers hold are uploaded, so a canvas that did not
// change uploads nothing.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/Shader.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws over the current framebuffer of that size; no depth, straight-alpha blending.
    void Draw(const UiMesh& mesh, glm::ivec2 framebufferSize);
    // Bytes of vertices and indices the last Draw sent to the buffers.
    size_t lastUploadBytes() const { return uploadBytes_; }

  private:
    void MakeBuffers();
    void Release();

    std::vector<std::unique_ptr<Shader>> shaders_;  // by UiProgram
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    uint32_t generation_ = 0;
    // What the buffers hold.
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    size_t uploadBytes_ = 0;
};

}  // namespace eng
