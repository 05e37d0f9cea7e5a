/*
 * Collects a frame's draw requests in one static queue, with their matrices in one shared array
 * that each request points into by first index and count. Adding and reading both go through
 * ThisFrame(), which empties the queue once the frame number has changed. The renderer reads
 * requests() and matrices(), then calls ClearRequests().
 */
#include "engine/render/Graphics.h"

#include "engine/core/Time.h"

namespace eng {

struct Graphics::Queue {
    int64_t frame = -1;
    Counts counts;
    std::vector<Request> requests;
    std::vector<glm::mat4> matrices;
};

namespace {
bool drawingOn = true;
}

bool Graphics::drawing() { return drawingOn; }
void Graphics::SetDrawing(bool on) { drawingOn = on; }

Graphics::Queue& Graphics::ThisFrame() {
    static Queue queue;
    // Nothing drew last frame's requests (headless): they are dropped, not kept growing.
    if (queue.frame != Time::frameCount) {
        queue.frame = Time::frameCount;
        queue.counts = {};
        queue.requests.clear();
        queue.matrices.clear();
    }
    return queue;
}

void Graphics::DrawMesh(Mesh& mesh, Material& material, const glm::mat4& matrix, int layer) {
    if (!drawingOn) return;
    Queue& q = ThisFrame();
    ++q.counts.meshDraws;
    q.requests.push_back({&mesh, &material, static_cast<int>(q.matrices.size()), 1, layer, false});
    q.matrices.push_back(matrix);
}

void Graphics::DrawMeshInstanced(Mesh& mesh, Material& material, const glm::mat4* matrices,
                                 int count, int layer) {
    if (count <= 0 || !drawingOn) return;
    Queue& q = ThisFrame();
    ++q.counts.instancedDraws;
    q.counts.instances += count;
    // firstMatrix is read before the matrices are appended: after two single draws, five instances
    // get first 2 and count 5, and the next request starts at 7.
    q.requests.push_back(
        {&mesh, &material, static_cast<int>(q.matrices.size()), count, layer, true});
    q.matrices.insert(q.matrices.end(), matrices, matrices + count);
}

Graphics::Counts Graphics::counts() { return ThisFrame().counts; }
const std::vector<Graphics::Request>& Graphics::requests() { return ThisFrame().requests; }
const std::vector<glm::mat4>& Graphics::matrices() { return ThisFrame().matrices; }

void Graphics::ClearRequests() {
    // The counts stay, so they can still be read after drawing.
    Queue& q = ThisFrame();
    q.requests.clear();
    q.matrices.clear();
}

void Graphics::Reset() {
    ClearRequests();
    // Matches no real frame number, so the next ThisFrame() zeroes the counts too.
    ThisFrame().frame = -1;
}

}  // namespace eng
