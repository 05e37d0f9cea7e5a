#pragma once
// The canvas pass's vertices in screen pixels, grouped into draws that share a shader program
// and a sprite texture. Built on the CPU (headless too); the UI renderer uploads it once and
// draws each batch with the program of its kind, so a plain rectangle pays for no texture fetch
// and no edge smoothing. Shapes are added in drawing order; a shape joins an earlier batch of
// its kind when it overlaps nothing drawn between (bounding boxes in screen pixels), so the
// picture is the one drawing order gives, with far fewer draws (each costs a software
// rasteriser a pass over the tiles it touches).
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

class Sprite;

// What a shape is filled with.
enum class UiShade : uint8_t {
    Solid,   // vertex colour
    Sprite,  // sprite texture times colour
    Text,    // font atlas distance field times colour
};

struct UiVertex {
    glm::vec2 position;  // screen pixels, y up
    glm::vec2 uv;
    // Position relative to the shape's centre and the shape's half size, in the widget's own
    // units, for the rounded-corner distance (text: unused).
    glm::vec2 local;
    glm::vec2 halfSize;
    float cornerRadius;  // text: how far the outline grows past the glyph's edge
    uint32_t color;      // RGBA8, straight alpha
};

// The program a shape is drawn with, chosen from its shade and corners.
enum class UiProgram : uint8_t {
    Flat,           // vertex colour
    Rounded,        // vertex colour, rounded corners
    Sprite,         // sprite texture times colour
    RoundedSprite,  // sprite texture times colour, rounded corners
    Text,           // font atlas distance field times colour
};
inline constexpr int kUiProgramCount = 5;

struct UiDraw {
    UiProgram program;
    const Sprite* sprite;  // null: no sprite texture needed
    uint32_t firstIndex;   // into indices()
    uint32_t indexCount;
};

// The shape one widget is adding; its vertices share halfSize, radius and shade.
struct UiShape {
    glm::mat3 toScreen{1.f};
    glm::vec2 center{0.f};
    glm::vec2 halfSize{0.f};
    float cornerRadius = 0.f;
    UiShade shade = UiShade::Solid;
    const Sprite* sprite = nullptr;
    uint32_t color = 0xffffffffu;
};

uint32_t PackColor(const glm::vec4& rgba);

class UiMesh {
  public:
    // Empties the mesh for a screen of that size (pixels): shapes wholly outside it are left
    // out of the draws. Zero: none are.
    void Clear(glm::vec2 screenSize = glm::vec2{0.f});
    // Starts the vertices of one shape, drawn after every shape begun before it.
    void Begin(const UiShape& shape);
    // Adds a vertex at a local point of the current shape; returns its index.
    uint32_t Vertex(glm::vec2 local, glm::vec2 uv);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // Two triangles over four vertices in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    // The triangles in batch order, and the batches (built when first asked for after a change).
    const std::vector<uint32_t>& indices() const;
    const std::vector<UiDraw>& draws() const;

  private:
    // One shape's triangles, in the order they were added.
    struct Run {
        UiProgram program;
        const Sprite* sprite;
        uint32_t firstIndex;
        uint32_t indexCount;
        glm::vec2 min, max;  // bounding box in screen pixels
    };
    struct Batch {
        int firstRun, lastRun;
        glm::vec2 min, max;  // of all its runs
    };
    void Build() const;
    // The batch the run joins: the latest of its kind behind which it overlaps nothing, or -1.
    int BatchFor(const Run& run) const;

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> shapeIndices_;  // in drawing order
    std::vector<Run> runs_;
    UiShape shape_;
    glm::vec2 screen_{0.f};
    // Built from the runs.
    mutable std::vector<Batch> batches_;
    mutable std::vector<int> nextInBatch_;  // by run; -1 ends a batch
    mutable std::vector<uint32_t> indices_;
    mutable std::vector<UiDraw> draws_;
    mutable bool built_ = true;
};

}  // namespace eng
