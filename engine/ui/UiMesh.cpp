#include "engine/ui/UiMesh.h"

#include <algorithm>

#include "engine/ui/Sprite.h"

namespace eng {

namespace {
uint32_t Channel(float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
const void* TextureKey(const Sprite* s) { return s ? s->textureKey() : nullptr; }

UiProgram ProgramFor(const UiShape& shape) {
    const bool rounded = shape.cornerRadius > 0.f;
    switch (shape.shade) {
        case UiShade::Text:
            return UiProgram::Text;
        case UiShade::Sprite:
            return rounded ? UiProgram::RoundedSprite : UiProgram::Sprite;
        case UiShade::Solid:
            break;
    }
    return rounded ? UiProgram::Rounded : UiProgram::Flat;
}
}  // namespace

uint32_t PackColor(const glm::vec4& c) {
    return Channel(c.r) | Channel(c.g) << 8 | Channel(c.b) << 16 | Channel(c.a) << 24;
}

void UiMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    draws_.clear();
}

void UiMesh::Begin(const UiShape& shape) {
    shape_ = shape;
    const UiProgram program = ProgramFor(shape);
    const Sprite* sprite = shape.shade == UiShade::Sprite ? shape.sprite : nullptr;
    if (!draws_.empty()) {
        const UiDraw& last = draws_.back();
        if (last.program == program && TextureKey(last.sprite) == TextureKey(sprite)) return;
    }
    draws_.push_back({program, sprite, static_cast<uint32_t>(indices_.size()), 0});
}

uint32_t UiMesh::Vertex(glm::vec2 local, glm::vec2 uv) {
    const glm::vec2 screen = glm::vec2(shape_.toScreen * glm::vec3(local, 1.f));
    vertices_.push_back(
        {screen, uv, local - shape_.center, shape_.halfSize, shape_.cornerRadius, shape_.color});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void UiMesh::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
    draws_.back().indexCount += 3;
}

void UiMesh::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

}  // namespace eng
