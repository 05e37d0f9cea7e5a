#pragma once
// Triangles in memory, uploaded to GL on first draw (again after a new context), so meshes are
// built once, shared between renderers, and can be made headless. Front faces wind clockwise
// seen from outside (left-handed space), as the renderer culls. In memory every triangle has
// its own three vertices; the upload shares equal corners through an index buffer (with their
// normals averaged), since the lit shaders take the flat face normal per pixel anyway.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace eng {

struct Vertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
    glm::u8vec4 color{255, 255, 255, 255};
};

struct Bounds {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
  public:
    // A mesh from arrays. Without normals, each triangle gets its own face normal (the
    // flat-shaded look; shared vertices are split for it). uvs and colors may be empty;
    // indices may be empty (then every three positions are a triangle).
    static std::shared_ptr<Mesh> FromArrays(const std::vector<glm::vec3>& positions,
                                            const std::vector<uint32_t>& indices,
                                            const std::vector<glm::vec3>& normals = {},
                                            const std::vector<glm::vec2>& uvs = {},
                                            const std::vector<glm::vec4>& colors = {});
    struct Part {
        const Mesh* mesh;
        glm::mat4 matrix;      // where the part goes in the combined mesh
        glm::vec4 color{1.f};  // multiplies the part's vertex colours
    };
    // One mesh of many placed parts: props that never move and share a material drawn in one
    // go, which costs far less than one instance each on a software rasteriser.
    static std::shared_ptr<Mesh> Combine(const std::vector<Part>& parts);
    // Takes a finished triangle list (three vertices per triangle).
    explicit Mesh(std::vector<Vertex> triangles);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const Bounds& bounds() const { return bounds_; }
    // Replaces the triangles (a landscape reshaped, say); uploaded again on the next draw.
    void SetTriangles(std::vector<Vertex> triangles);
    // Grows with every SetTriangles, so a cache of what the mesh looked like can tell.
    uint32_t revision() const { return revision_; }
    // For a mesh nothing reads back (merged scenery, ground, road): its triangles are freed once
    // uploaded, so vertices() is empty after its first draw, and in a later GL context it draws
    // nothing (levels build theirs anew). Its bounds stay.
    void FreeTrianglesOnUpload() { keepTriangles_ = false; }

    // Binds the vertex array (uploading first when needed) for a draw of indexCount() 32-bit
    // indices; false without a context. The array leaves attributes 4-7 for the renderer's
    // per-instance matrices.
    bool Bind();
    // Indices of the uploaded mesh (0 before the first Bind).
    int indexCount() const { return indexCount_; }

    // Runs of the triangle list with bounds of their own (a landscape's squares): the camera
    // passes draw only the runs they see; shadows are drawn from the whole mesh. None: the
    // mesh is seen or not as a whole.
    struct Section {
        int firstIndex = 0;  // three a triangle, in the order the triangles were given
        int indexCount = 0;
        Bounds bounds;
    };
    void SetSections(std::vector<Section> sections) { sections_ = std::move(sections); }
    const std::vector<Section>& sections() const { return sections_; }

  private:
    void Upload();

    std::vector<Vertex> vertices_;
    Bounds bounds_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    int indexCount_ = 0;
    uint32_t generation_ = 0;
    bool dirty_ = true;
    bool keepTriangles_ = true;
    uint32_t revision_ = 0;
    std::vector<Section> sections_;
};

}  // namespace eng
