#pragma once
// What a frame of the canvas pass costs a software rasteriser, counted from its mesh: the
// pixels its triangles cover on screen (blended ones included, so overdraw counts twice), its
// draws and its vertices.
#include <glm/vec2.hpp>

#include "engine/ui/UiMesh.h"

namespace benchUi {

struct Counts {
    double pixels = 0.0;
    double draws = 0.0;
    double vertices = 0.0;
};

// The area of the triangle inside the screen rectangle, in pixels.
inline double OnScreenArea(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 screen) {
    // Clipped by each screen edge in turn; a triangle cut by four lines has at most 7 corners.
    glm::vec2 poly[8] = {a, b, c}, cut[8];
    int n = 3;
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        const int axis = edge / 2;
        const float bound = edge % 2 ? screen[axis] : 0.f;
        auto inside = [&](glm::vec2 p) { return edge % 2 ? p[axis] <= bound : p[axis] >= bound; };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const glm::vec2 p = poly[i], q = poly[(i + 1) % n];
            if (inside(p)) cut[m++] = p;
            if (inside(p) != inside(q))
                cut[m++] = p + (q - p) * ((bound - p[axis]) / (q[axis] - p[axis]));
        }
        n = m;
        for (int i = 0; i < n; ++i) poly[i] = cut[i];
    }
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = poly[i], q = poly[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return twice < 0 ? -twice * 0.5 : twice * 0.5;
}

inline Counts Count(const eng::UiMesh& mesh, glm::vec2 screen) {
    Counts counts;
    const auto& v = mesh.vertices();
    const auto& index = mesh.indices();
    for (size_t i = 0; i + 2 < index.size(); i += 3)
        counts.pixels += OnScreenArea(v[index[i]].position, v[index[i + 1]].position,
                                      v[index[i + 2]].position, screen);
    counts.draws = static_cast<double>(mesh.draws().size());
    counts.vertices = static_cast<double>(v.size());
    return counts;
}

}  // namespace benchUi
