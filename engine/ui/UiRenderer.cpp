/*
 * Uploads a UiMesh and draws its batches, switching shader only when the program changes. Draw
 * first makes sure the GL buffers belong to the current context, then sets blending and depth
 * state, syncs the buffers and issues one indexed call per batch. The CPU copies in vertices_ and
 * indices_ mirror what the GL buffers hold; Sync compares against them, so they must be emptied
 * whenever the buffers are dropped, as Release does.
 */
#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "engine/platform/Window.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"

namespace eng {

namespace {

// Maps pixels to clip space: on an 800 pixel wide screen, x = 200 gives 200 / 800 * 2 - 1 = -0.5.
// Attribute locations must match those set in MakeBuffers.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec2 a_halfSize;
layout(location = 4) in float a_radius;
layout(location = 5) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
// The same at every vertex of a shape: flat, so the rasteriser need not interpolate them.
flat out vec2 v_halfSize;
flat out float v_radius;
flat out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_halfSize = a_halfSize;
    v_radius = a_radius;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
})";

// One source for every program; the defines of each kind keep only what it needs. Nothing is
// discarded: a fully transparent pixel blends to what is under it anyway, and a discard costs
// the software rasteriser more than the blend.
constexpr const char* kFragment = R"(
in vec2 v_uv;
in vec2 v_local;
flat in vec2 v_halfSize;
flat in float v_radius;
flat in vec4 v_color;
uniform sampler2D u_sprite;
uniform sampler2D u_font;
out vec4 fragColor;

float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    vec4 c = v_color;
#ifdef TEXT
    // TextLayout cuts the glyph quads to where this can be non-zero: change both together.
    float d = texture(u_font, v_uv).a;
    float w = max(fwidth(d) * 0.5, 0.004);
    float edge = 0.5 - v_radius;
    c.a *= smoothstep(edge - w, edge + w, d);
#endif
#ifdef SPRITE
    c *= texture(u_sprite, v_uv);
#endif
#ifdef ROUNDED
    float dist = RoundedBox(v_local, v_halfSize, v_radius);
    float aa = max(fwidth(dist), 0.0001);
    c.a *= clamp(0.5 - dist / aa, 0.0, 1.0);
#endif
    fragColor = c;
})";

// The defines select the #ifdef blocks of kFragment, so one source yields each of the programs.
struct ProgramKind {
    const char* name;
    const char* defines;
};
// In UiProgram's order.
constexpr std::array<ProgramKind, kUiProgramCount> kPrograms = {{
    {"ui flat", "#define FLAT 1\n"},
    {"ui rounded", "#define ROUNDED 1\n"},
    {"ui sprite", "#define SPRITE 1\n"},
    {"ui rounded sprite", "#define SPRITE 1\n#define ROUNDED 1\n"},
    {"ui text", "#define TEXT 1\n"},
}};

// Brings a GL buffer to hold `wanted`, sending only the span that differs from `held` (all of it
// when the size changed); returns the bytes sent.
template <typename T>
size_t Sync(GLenum target, std::vector<T>& held, const std::vector<T>& wanted) {
    // After Release the held copy is empty, so the first sync of a non-empty mesh lands here and
    // allocates the GL storage that glBufferSubData later writes into.
    if (held.size() != wanted.size()) {
        held = wanted;
        glBufferData(target, static_cast<GLsizeiptr>(held.size() * sizeof(T)), held.data(),
                     GL_DYNAMIC_DRAW);
        return held.size() * sizeof(T);
    }
    auto same = [](const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; };
    const auto first = std::mismatch(held.begin(), held.end(), wanted.begin(), same);
    if (first.first == held.end()) return 0;
    // A difference is known to exist here, so the backward scan stops too. With 10 elements
    // differing at 3 and 6, begin is 3 and end is 10 - 3 = 7, and elements 3 to 6 are sent,
    // including the unchanged ones between.
    const auto last = std::mismatch(held.rbegin(), held.rend(), wanted.rbegin(), same);
    const auto begin = static_cast<size_t>(first.first - held.begin());
    const auto end = held.size() - static_cast<size_t>(last.first - held.rbegin());
    std::copy(wanted.begin() + begin, wanted.begin() + end, held.begin() + begin);
    const size_t bytes = (end - begin) * sizeof(T);
    glBufferSubData(target, static_cast<GLintptr>(begin * sizeof(T)),
                    static_cast<GLsizeiptr>(bytes), held.data() + begin);
    return bytes;
}

}  // namespace

UiRenderer::UiRenderer() {
    for (const ProgramKind& kind : kPrograms)
        shaders_.push_back(std::make_unique<Shader>(kind.name, kVertex, kFragment, kind.defines));
}

UiRenderer::~UiRenderer() { Release(); }

// GL names mean something only in the context that made them. After a context change the same
// numbers may belong to other objects, so they are then just forgotten instead of deleted.
// Clearing the held copies makes the next Sync send everything.
void UiRenderer::Release() {
    if (vao_ && Window::HasContext() && generation_ == Window::ContextGeneration()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
    vao_ = vbo_ = ibo_ = 0;
    vertices_.clear();
    indices_.clear();
}

void UiRenderer::MakeBuffers() {
    // Has to run before generation_ is updated, because it compares the old value to decide
    // whether the old names can be deleted.
    Release();
    generation_ = Window::ContextGeneration();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the index buffer binding made while it is
    // bound, so Draw gets both back by binding it alone.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto attribute = [](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 2, offsetof(UiVertex, local));
    attribute(3, 2, offsetof(UiVertex, halfSize));
    attribute(4, 1, offsetof(UiVertex, cornerRadius));
    // Normalised bytes reach the shader as 0 to 1. PackColor puts red in the lowest byte, which on
    // a little-endian machine is the first in memory, as the attribute expects.
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

void UiRenderer::Draw(const UiMesh& mesh, glm::ivec2 framebufferSize) {
    uploadBytes_ = 0;
    // Asking for the indices also builds the batches if the mesh changed.
    if (mesh.indices().empty() || !Window::HasContext()) return;
    if (!vao_ || generation_ != Window::ContextGeneration()) MakeBuffers();

    glViewport(0, 0, framebufferSize.x, framebufferSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE as source factor so that the framebuffer's own alpha stays right: 0.5 over
    // an opaque 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Font::Atlas().Bind(1);

    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, so it is bound again for Sync to
    // write to; the index buffer comes with vao_.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    uploadBytes_ = Sync(GL_ARRAY_BUFFER, vertices_, mesh.vertices()) +
                   Sync(GL_ELEMENT_ARRAY_BUFFER, indices_, mesh.indices());
    Shader* current = nullptr;
    // Tracked per call, not kept between calls, so that a new framebuffer size reaches each
    // program's u_screen.
    std::array<bool, kUiProgramCount> prepared{};
    for (const UiDraw& d : mesh.draws()) {
        if (d.indexCount == 0) continue;
        const auto kind = static_cast<size_t>(d.program);
        Shader* shader = shaders_[kind].get();
        if (shader != current) {
            // A program that cannot be used loses only its own batches; the rest still draw.
            if (!shader->Use()) continue;
            current = shader;
            if (!prepared[kind]) {
                prepared[kind] = true;  // uniforms stay with the program
                shader->SetVec2("u_screen", glm::vec2(framebufferSize));
                shader->SetInt("u_sprite", 0);
                shader->SetInt("u_font", 1);
            }
        }
        if (d.sprite && d.sprite->texture()) d.sprite->texture()->Bind(0);
        // With an index buffer bound, the pointer argument is a byte offset: firstIndex 6 becomes
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(d.firstIndex * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace eng
