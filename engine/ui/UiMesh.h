#pragma once
// The canvas pass's vertices in screen pixels, grouped into draws that share a shader program
// and a sprite texture, in drawing order. Built on the CPU (headless too); the UI renderer
// uploads it once and draws each run with the program of its kind, so a plain rectangle pays
// for no texture fetch and no edge smoothing.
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
    uint32_t firstIndex;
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
    void Clear();
    // Starts a run of vertices for one shape; the batch breaks when the program or the sprite
    // texture changes.
    void Begin(const UiShape& shape);
    // Adds a vertex at a local point of the current shape; returns its index.
    uint32_t Vertex(glm::vec2 local, glm::vec2 uv);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // Two triangles over four vertices in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiDraw>& draws() const { return draws_; }

  private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiDraw> draws_;
    UiShape shape_;
};

}  // namespace eng
