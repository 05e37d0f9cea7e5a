#pragma once
// Draws a canvas mesh, each run with the program of its kind (flat or rounded rectangles,
// sprites with or without rounded corners, distance-field text from the shared font atlas).
// Programs are built on first use; GL objects are remade after a new context.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/Shader.h"

namespace eng {

class UiMesh;

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws over the current framebuffer of that size; no depth, straight-alpha blending.
    void Draw(const UiMesh& mesh, glm::ivec2 framebufferSize);

  private:
    void MakeBuffers();
    void Release();

    std::vector<std::unique_ptr<Shader>> shaders_;  // by UiProgram
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace eng
