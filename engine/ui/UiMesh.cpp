/*
 * Records shapes as runs of triangles in drawing order, then regroups them on demand into batched
 * draws. Begin opens a run, Vertex stores points already transformed to screen pixels, and
 * Triangle appends indices to the newest run, so Begin has to come first. indices() and draws()
 * both go through Build, which asks BatchFor where each visible run may go and then writes the
 * index list batch by batch. The built_ flag, reset whenever runs or triangles change, keeps
 * repeated reads from rebuilding.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <limits>

#include "engine/ui/Sprite.h"

namespace eng {

namespace {
// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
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

// Closed boxes: shapes that only touch still count, so no pixel is ever shared unnoticed.
bool Overlap(glm::vec2 minA, glm::vec2 maxA, glm::vec2 minB, glm::vec2 maxB) {
    return minA.x <= maxB.x && minB.x <= maxA.x && minA.y <= maxB.y && minB.y <= maxA.y;
}
}  // namespace

uint32_t PackColor(const glm::vec4& c) {
    return Channel(c.r) | Channel(c.g) << 8 | Channel(c.b) << 16 | Channel(c.a) << 24;
}

void UiMesh::Clear(glm::vec2 screenSize) {
    screen_ = screenSize;
    vertices_.clear();
    shapeIndices_.clear();
    runs_.clear();
    built_ = false;
}

void UiMesh::Begin(const UiShape& shape) {
    shape_ = shape;
    const Sprite* sprite = shape.shade == UiShade::Sprite ? shape.sprite : nullptr;
    const auto first = static_cast<uint32_t>(shapeIndices_.size());
    constexpr float kFar = std::numeric_limits<float>::max();
    // The box starts inside out, so the first triangle's vertices replace both corners.
    runs_.push_back({ProgramFor(shape), sprite, first, 0, glm::vec2{kFar}, glm::vec2{-kFar}});
    built_ = false;
}

uint32_t UiMesh::Vertex(glm::vec2 local, glm::vec2 uv) {
    const glm::vec2 screen = glm::vec2(shape_.toScreen * glm::vec3(local, 1.f));
    vertices_.push_back(
        {screen, uv, local - shape_.center, shape_.halfSize, shape_.cornerRadius, shape_.color});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void UiMesh::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    Run& run = runs_.back();
    for (uint32_t i : {a, b, c}) {
        run.min = glm::min(run.min, vertices_[i].position);
        run.max = glm::max(run.max, vertices_[i].position);
    }
    shapeIndices_.insert(shapeIndices_.end(), {a, b, c});
    run.indexCount += 3;
    built_ = false;
}

void UiMesh::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

const std::vector<uint32_t>& UiMesh::indices() const {
    Build();
    return indices_;
}

const std::vector<UiDraw>& UiMesh::draws() const {
    Build();
    return draws_;
}

// Joining batch b draws the run ahead of every batch after b, so the search goes from the newest
// batch back and gives up at the first one it would wrongly slip under. Flat A, text B, flat C: C
// joins A if it misses B, otherwise it gets a new batch.
int UiMesh::BatchFor(const Run& run) const {
    for (int b = static_cast<int>(batches_.size()) - 1; b >= 0; --b) {
        const Batch& batch = batches_[b];
        const Run& first = runs_[batch.firstRun];
        if (first.program == run.program && TextureKey(first.sprite) == TextureKey(run.sprite))
            return b;
        // The batch box is a cheap first test; it may span gaps, so only an overlap with a single
        // run blocks the move.
        if (!Overlap(run.min, run.max, batch.min, batch.max)) continue;
        for (int r = batch.firstRun; r >= 0; r = nextInBatch_[r])
            if (Overlap(run.min, run.max, runs_[r].min, runs_[r].max)) return -1;
    }
    return -1;
}

void UiMesh::Build() const {
    if (built_) return;
    built_ = true;
    batches_.clear();
    nextInBatch_.assign(runs_.size(), -1);
    for (int r = 0; r < static_cast<int>(runs_.size()); ++r) {
        const Run& run = runs_[r];
        if (run.indexCount == 0) continue;
        if (screen_ != glm::vec2{0.f} && !Overlap(run.min, run.max, glm::vec2{0.f}, screen_))
            continue;
        const int b = BatchFor(run);
        if (b < 0) {
            batches_.push_back({r, r, run.min, run.max});
            continue;
        }
        Batch& batch = batches_[b];
        // Appending at the tail keeps a batch's runs in drawing order, which overlapping shapes of
        // the same kind rely on.
        nextInBatch_[batch.lastRun] = r;
        batch.lastRun = r;
        batch.min = glm::min(batch.min, run.min);
        batch.max = glm::max(batch.max, run.max);
    }
    indices_.clear();
    draws_.clear();
    for (const Batch& batch : batches_) {
        const Run& first = runs_[batch.firstRun];
        const auto start = static_cast<uint32_t>(indices_.size());
        for (int r = batch.firstRun; r >= 0; r = nextInBatch_[r]) {
            const auto from = shapeIndices_.begin() + runs_[r].firstIndex;
            indices_.insert(indices_.end(), from, from + runs_[r].indexCount);
        }
        draws_.push_back(
            {first.program, first.sprite, start, static_cast<uint32_t>(indices_.size()) - start});
    }
}

}  // namespace eng
