/*
 * Holds triangles as a plain list of corners and turns them into GL buffers when they are first
 * bound. FromArrays() and Combine() both produce such a list and hand it to the constructor, which
 * goes through SetTriangles() to set the bounds and mark the mesh dirty. Bind() calls Upload()
 * when the mesh is dirty, has no vertex array yet, or was uploaded in an earlier GL context. Only
 * Bind(), Upload() and the destructor touch GL, so the rest works without a window.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <string_view>
#include <unordered_map>

#include "engine/platform/Window.h"

namespace eng {

std::shared_ptr<Mesh> Mesh::FromArrays(const std::vector<glm::vec3>& positions,
                                       const std::vector<uint32_t>& indices,
                                       const std::vector<glm::vec3>& normals,
                                       const std::vector<glm::vec2>& uvs,
                                       const std::vector<glm::vec4>& colors) {
    const size_t count = indices.empty() ? positions.size() : indices.size();
    std::vector<Vertex> triangles;
    triangles.reserve(count - count % 3);
    // Leftover corners that make no whole triangle are ignored: 8 indices give 2 triangles.
    // Writing i + 2 < count also avoids subtracting from an unsigned count of 0.
    for (size_t i = 0; i + 2 < count; i += 3) {
        Vertex corner[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const size_t v = indices.empty() ? i + k : indices[i + k];
            if (v >= positions.size()) {
                valid = false;  // an index past the arrays: drop the triangle, keep the rest
                break;
            }
            corner[k].position = positions[v];
            if (v < normals.size()) corner[k].normal = normals[v];
            if (v < uvs.size()) corner[k].uv = uvs[v];
            if (v < colors.size())
                corner[k].color = glm::u8vec4(glm::clamp(colors[v], 0.f, 1.f) * 255.f + 0.5f);
        }
        if (!valid) continue;
        // Unless there is a normal for every position, the given ones are all replaced by face
        // normals.
        if (normals.size() < positions.size()) {
            // With clockwise winding in left-handed space this cross product points out of the
            // front face. Its length is zero for a triangle with no area, which gets an up normal
            // instead of a division by zero.
            const glm::vec3 face = glm::cross(corner[1].position - corner[0].position,
                                              corner[2].position - corner[0].position);
            const float length = glm::length(face);
            const glm::vec3 normal = length > 0.f ? face / length : glm::vec3(0.f, 1.f, 0.f);
            for (Vertex& c : corner) c.normal = normal;
        }
        triangles.insert(triangles.end(), corner, corner + 3);
    }
    return std::make_shared<Mesh>(std::move(triangles));
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<Part>& parts) {
    size_t total = 0;
    // A part whose triangles were freed after upload has no vertices left and adds nothing, so
    // combine such meshes before their first draw.
    for (const Part& part : parts) total += part.mesh ? part.mesh->vertices().size() : 0;
    std::vector<Vertex> triangles;
    triangles.reserve(total);
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
        // where the plain matrix would tilt them. It needs a matrix that can be inverted, so no
        // axis may be scaled to zero.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.matrix)));
        const glm::vec4 tint = glm::clamp(part.color, 0.f, 1.f);
        // A mirroring matrix turns the winding inside out; swapping two corners turns it back.
        const bool mirrored = glm::determinant(glm::mat3(part.matrix)) < 0.f;
        const auto& source = part.mesh->vertices();
        for (size_t i = 0; i + 2 < source.size(); i += 3)
            for (int k : {0, mirrored ? 2 : 1, mirrored ? 1 : 2}) {
                Vertex v = source[i + k];
                v.position = glm::vec3(part.matrix * glm::vec4(v.position, 1.f));
                v.normal = glm::normalize(normalMatrix * v.normal);
                // The tint is at most 1, so the sum is at most 255.5 and still fits a byte once
                // the fraction is cut off.
                v.color = glm::u8vec4(glm::vec4(v.color) * tint + 0.5f);
                triangles.push_back(v);
            }
    }
    auto combined = std::make_shared<Mesh>(std::move(triangles));
    combined->FreeTrianglesOnUpload();  // its parts are what other meshes are made of
    return combined;
}

Mesh::Mesh(std::vector<Vertex> triangles) { SetTriangles(std::move(triangles)); }

Mesh::~Mesh() {
    // GL names mean something only in the context that made them. In a later context the same
    // numbers may belong to other objects, so they are left alone.
    if (vao_ && Window::HasContext() && generation_ == Window::ContextGeneration()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

void Mesh::SetTriangles(std::vector<Vertex> triangles) {
    vertices_ = std::move(triangles);
    bounds_ = {};
    if (!vertices_.empty()) {
        // Starting from the first vertex rather than the zero default keeps the origin out of the
        // box of a mesh that lies away from it.
        bounds_.min = bounds_.max = vertices_.front().position;
        for (const Vertex& v : vertices_) {
            bounds_.min = glm::min(bounds_.min, v.position);
            bounds_.max = glm::max(bounds_.max, v.position);
        }
    }
    // The GL copy is now stale, and the next Bind() replaces it. Sections are not touched here, so
    // a mesh that has them needs new ones to match its new triangles.
    dirty_ = true;
    ++revision_;
}

void Mesh::Upload() {
    if (generation_ != Window::ContextGeneration()) {
        vao_ = vbo_ = ibo_ = 0;  // names of a context that is gone
        generation_ = Window::ContextGeneration();
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        // The vertex array records the attribute layout and the index buffer binding, so this
        // setup runs once per context. It does not record the GL_ARRAY_BUFFER binding, which is
        // why the other branch binds vbo_ again before the data is sent.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        // GL_TRUE scales the colour bytes to 0 to 1 for the shader.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
    } else {
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    // Equal corners (position, uv, colour) become one vertex: a third of the vertex work.
    std::vector<Vertex> shared;
    std::vector<uint32_t> indices;
    shared.reserve(vertices_.size());
    indices.reserve(vertices_.size());
    // The map's keys are views into the keys array below, which is sized in full beforehand and
    // never grows, so the views stay valid.
    std::unordered_map<std::string_view, uint32_t> seen;
    seen.reserve(vertices_.size());
    constexpr size_t kKeyBytes = offsetof(Vertex, normal);
    // The second copy below reads uv and colour as one run of bytes, which works only while they
    // are adjacent.
    static_assert(offsetof(Vertex, uv) + sizeof(glm::vec2) == offsetof(Vertex, color));
    std::vector<char> keys(vertices_.size() * (kKeyBytes + sizeof(glm::vec2) + 4));
    char* key = keys.data();
    for (const Vertex& v : vertices_) {
        // The key leaves out the normal, which lies between position and uv, so corners that
        // differ only in their normal are merged. A cube of one colour without uvs goes from 36
        // corners to 8 vertices, still with 36 indices.
        std::memcpy(key, &v.position, kKeyBytes);
        std::memcpy(key + kKeyBytes, &v.uv, sizeof(glm::vec2) + 4);
        const std::string_view k(key, kKeyBytes + sizeof(glm::vec2) + 4);
        key += k.size();
        auto [it, added] = seen.try_emplace(k, static_cast<uint32_t>(shared.size()));
        if (added) {
            shared.push_back(v);
            shared.back().normal = glm::vec3(0.f);
        }
        // Sums the normals of the merged corners; the loop below scales each sum to unit length.
        // Normals that cancel out, as on the two sides of a thin sheet, leave zero and become up.
        shared[it->second].normal += v.normal;
        indices.push_back(it->second);
    }
    for (Vertex& v : shared) {
        const float length = glm::length(v.normal);
        v.normal = length > 0.f ? v.normal / length : glm::vec3(0.f, 1.f, 0.f);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shared.size() * sizeof(Vertex)),
                 shared.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexCount_ = static_cast<int>(indices.size());
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    if (!keepTriangles_) std::vector<Vertex>().swap(vertices_);
    dirty_ = false;
}

// Both paths leave the vertex array bound, since Upload() binds it too. Call this before reading
// indexCount(), which Upload() sets.
bool Mesh::Bind() {
    if (!Window::HasContext()) return false;
    if (dirty_ || !vao_ || generation_ != Window::ContextGeneration())
        Upload();
    else
        glBindVertexArray(vao_);
    return true;
}

}  // namespace eng
