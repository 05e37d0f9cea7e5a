/*
 * Generates the shapes as plain triangle lists, with no vertex shared between triangles, so that
 * each face can have its own flat normal. Each shape hands its corners to a ShapeBuilder, whose
 * Build computes the normals and makes the mesh. Cylinder, cone and capsule go through Lathe,
 * which turns a profile around Y; the sphere divides an icosahedron. Closed shapes leave their
 * winding to Build, while the flat ones must give their corners in the right order. Shared shapes
 * are built on first request and kept in function statics, but Grid makes a new mesh on each call.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>

namespace eng {

namespace {

// Collects triangles of a shape; closed convex shapes get every face turned outward.
class ShapeBuilder {
  public:
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua = {}, glm::vec2 ub = {},
                  glm::vec2 uc = {}) {
        // The cross product is as long as twice the triangle's area, and its direction is the
        // normal. A triangle without area has no direction, and Build would divide by zero when
        // normalising it.
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::dot(face, face) < 1e-12f) return;  // degenerate (a pole's sliver)
        triangles_.push_back({a, {}, ua});
        triangles_.push_back({b, {}, ub});
        triangles_.push_back({c, {}, uc});
    }
    // Two triangles a-b-c, a-c-d.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua = {0, 0},
              glm::vec2 ub = {1, 0}, glm::vec2 uc = {1, 1}, glm::vec2 ud = {0, 1}) {
        Triangle(a, b, c, ua, ub, uc);
        Triangle(a, c, d, ua, uc, ud);
    }
    // Finishes with face normals; turnOutward flips faces whose normal points at the centre.
    std::shared_ptr<Mesh> Build(bool turnOutward) {
        for (size_t i = 0; i < triangles_.size(); i += 3) {
            Vertex* t = &triangles_[i];
            glm::vec3 n = glm::normalize(
                glm::cross(t[1].position - t[0].position, t[2].position - t[0].position));
            const glm::vec3 centroid = (t[0].position + t[1].position + t[2].position) / 3.f;
            // Outward is judged from the origin, so the shape must be convex and surround it.
            // Swapping two whole vertices reverses the winding to match the new normal and keeps
            // each uv with its position.
            if (turnOutward && glm::dot(n, centroid) < 0.f) {
                std::swap(t[1], t[2]);
                n = -n;
            }
            for (int k = 0; k < 3; ++k) t[k].normal = n;
        }
        // Gives the triangle list away, so a builder serves for one Build.
        return std::make_shared<Mesh>(std::move(triangles_));
    }

  private:
    std::vector<Vertex> triangles_;
};

constexpr int kSides = 12;

// Point i of kSides around the Y axis, 30 degrees apart. i = kSides comes back to the first point,
// up to rounding, so callers may pass i + 1 without wrapping it.
glm::vec3 Ring(int i, float radius, float y) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// A solid of revolution from a profile of (radius, y) points, bottom to top.
std::shared_ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile) {
    ShapeBuilder b;
    for (size_t p = 0; p + 1 < profile.size(); ++p) {
        // v goes by profile point, not by height: the capsule's 8 points make 7 bands, each 1/7 of
        // the texture high.
        const float v0 = static_cast<float>(p) / (profile.size() - 1);
        const float v1 = static_cast<float>(p + 1) / (profile.size() - 1);
        for (int i = 0; i < kSides; ++i) {
            const float u0 = static_cast<float>(i) / kSides,
                        u1 = static_cast<float>(i + 1) / kSides;
            // A ring of radius 0 shrinks to a single point, and Triangle then drops the empty half
            // of the quad. On the cone both upper corners are the tip, so each side keeps just its
            // first triangle.
            b.Quad(Ring(i, profile[p].x, profile[p].y), Ring(i + 1, profile[p].x, profile[p].y),
                   Ring(i + 1, profile[p + 1].x, profile[p + 1].y),
                   Ring(i, profile[p + 1].x, profile[p + 1].y), {u0, v0}, {u1, v0}, {u1, v1},
                   {u0, v1});
        }
    }
    // Caps where the profile ends away from the axis.
    for (const glm::vec2& end : {profile.front(), profile.back()}) {
        // The cylinder gets a disc at both ends; the cone gets one at its base and none at its
        // tip, where the radius is 0.
        if (end.x <= 0.f) continue;
        for (int i = 0; i < kSides; ++i)
            b.Triangle({0.f, end.y, 0.f}, Ring(i, end.x, end.y), Ring(i + 1, end.x, end.y),
                       {0.5f, 0.5f});
    }
    return b.Build(true);
}

std::shared_ptr<Mesh> MakeBox() {
    ShapeBuilder b;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        // Both sides use the same corner walk and so get the same winding, which faces inward on
        // the negative side until Build flips it.
        for (float side : {-h, h}) {
            // Four corners of the face on this axis, then turned outward by Build.
            glm::vec3 c[4];
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p;
                p[axis] = side;
                // Over the next two axes k goes (-,-), (+,-), (+,+), (-,+), around the edge of the
                // face. Quad needs that order, as it cuts along c[0] to c[2].
                p[(axis + 1) % 3] = (k == 1 || k == 2) ? h : -h;
                p[(axis + 2) % 3] = (k >= 2) ? h : -h;
                c[k] = p;
            }
            b.Quad(c[0], c[1], c[2], c[3]);
        }
    }
    return b.Build(true);
}

std::shared_ptr<Mesh> MakeSphere() {
    // Icosahedron, each face cut in four, pushed onto the sphere.
    const float t = (1.f + std::sqrt(5.f)) / 2.f;
    // Corners of three crossed rectangles, 2 by 2t with t the golden ratio. Their distance from
    // the origin does not matter, since onSphere rescales it to 0.5.
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    ShapeBuilder b;
    auto onSphere = [](glm::vec3 p) { return glm::normalize(p) * 0.5f; };
    // Longitude gives u and latitude gives v: +X maps to (0.5, 0.5), the top of the sphere to v =
    // 0 and the bottom to v = 1.
    auto uvOf = [](glm::vec3 p) {
        const glm::vec3 n = glm::normalize(p);
        return glm::vec2(0.5f + std::atan2(n.z, n.x) / glm::two_pi<float>(),
                         0.5f - std::asin(n.y) / glm::pi<float>());
    };
    for (const auto& f : faces) {
        const glm::vec3 a = onSphere(v[f[0]]), c = onSphere(v[f[1]]), e = onSphere(v[f[2]]);
        // The sum of two corners points the same way as their midpoint, so onSphere needs no
        // halving first. Three corner triangles and the middle one per face make 80 in all.
        const glm::vec3 ab = onSphere(a + c), bc = onSphere(c + e), ca = onSphere(e + a);
        for (const auto& tri : std::array<std::array<glm::vec3, 3>, 4>{
                 {{a, ab, ca}, {ab, c, bc}, {ca, bc, e}, {ab, bc, ca}}})
            b.Triangle(tri[0], tri[1], tri[2], uvOf(tri[0]), uvOf(tri[1]), uvOf(tri[2]));
    }
    return b.Build(true);
}

std::shared_ptr<Mesh> MakeCapsule() {
    std::vector<glm::vec2> profile;
    constexpr int kCapRings = 3;
    for (int i = 0; i <= kCapRings; ++i) {  // bottom half sphere, pole first
        // Steps of 30 degrees from the pole: i = 1 gives radius 0.25 at y = -0.933, and i = 3 the
        // full radius at y = -0.5.
        const float a = glm::half_pi<float>() * static_cast<float>(i) / kCapRings;
        profile.push_back({0.5f * std::sin(a), -0.5f - 0.5f * std::cos(a)});
    }
    // Both halves keep their own equator ring, at y = -0.5 and y = 0.5, and the band Lathe draws
    // between the two is the straight side.
    for (int i = 0; i <= kCapRings; ++i) {  // top half sphere, equator first
        const float a = glm::half_pi<float>() * static_cast<float>(i) / kCapRings;
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    return Lathe(profile);
}

std::shared_ptr<Mesh> MakeGrid(int cellsX, int cellsZ) {
    // Counts below 1 become 1, which keeps the mesh from being empty.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    ShapeBuilder b;
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            // Borders come from the index, not from a running sum, so neighbouring cells get
            // identical corners and leave no cracks. With 4 cells, x = 1 spans u 0.25 to 0.5,
            // placed at -0.25 to 0.
            const float u0 = static_cast<float>(x) / cellsX,
                        u1 = static_cast<float>(x + 1) / cellsX;
            const float v0 = static_cast<float>(z) / cellsZ,
                        v1 = static_cast<float>(z + 1) / cellsZ;
            // Clockwise seen from above (+Y) in left-handed space: up-facing normals.
            b.Quad({u0 - 0.5f, 0.f, v0 - 0.5f}, {u0 - 0.5f, 0.f, v1 - 0.5f},
                   {u1 - 0.5f, 0.f, v1 - 0.5f}, {u1 - 0.5f, 0.f, v0 - 0.5f}, {u0, v0}, {u0, v1},
                   {u1, v1}, {u1, v0});
        }
    // Seen from the origin a flat sheet through it has no outward side, so the winding given above
    // has to stand.
    return b.Build(false);
}

}  // namespace

const std::shared_ptr<Mesh>& Primitives::Box() {
    // Built on the first call, then shared: a change made to this mesh shows on each object that
    // uses it.
    static const std::shared_ptr<Mesh> mesh = MakeBox();
    return mesh;
}

const std::shared_ptr<Mesh>& Primitives::Cylinder() {
    static const std::shared_ptr<Mesh> mesh = Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}});
    return mesh;
}

const std::shared_ptr<Mesh>& Primitives::Sphere() {
    static const std::shared_ptr<Mesh> mesh = MakeSphere();
    return mesh;
}

const std::shared_ptr<Mesh>& Primitives::Capsule() {
    static const std::shared_ptr<Mesh> mesh = MakeCapsule();
    return mesh;
}

const std::shared_ptr<Mesh>& Primitives::Cone() {
    static const std::shared_ptr<Mesh> mesh = Lathe({{0.5f, -0.5f}, {0.f, 0.5f}});
    return mesh;
}

const std::shared_ptr<Mesh>& Primitives::Quad() {
    static const std::shared_ptr<Mesh> mesh = [] {
        // The uvs run downward: the upper corners have v = 0 and the lower ones v = 1.
        ShapeBuilder b;
        // Clockwise seen from -Z: bottom left, top left, top right, bottom right.
        b.Quad({-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f},
               {0, 1}, {0, 0}, {1, 0}, {1, 1});
        return b.Build(false);
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& Primitives::Plane() {
    static const std::shared_ptr<Mesh> mesh = MakeGrid(1, 1);
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Grid(int cellsX, int cellsZ) { return MakeGrid(cellsX, cellsZ); }

}  // namespace eng
