/*
 * Sweeps a four-cornered cross-section along a spline, joins each section to the one before with
 * flat quads and closes both ends. Build runs that sweep once for the road and, when there is an
 * edge material, twice more into one shared mesh for the kerbs. The geometry stays in the path's
 * local space and hangs below this object, so it follows the object's transform. holder_ remembers
 * the latest road so that the next Build can replace it.
 */
#include "engine/path/RoadMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/path/CoursePath.h"
#include "engine/path/Spline.h"

namespace eng {

namespace {
// Adds the quad a-b-c-d as two triangles facing `outward`.
void AddQuad(std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices, const glm::vec3& a,
             const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& outward) {
    // Taken before the insert, so the indices point at this quad's own four corners whatever the
    // arrays already hold.
    const auto base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), {a, b, c, d});
    // Clockwise from outside in a left-handed space: cross(b - a, c - a) points outward.
    const bool flip = glm::dot(glm::cross(b - a, c - a), outward) < 0.f;
    // Swapping the last two corners of each triangle reverses the winding, so callers need only
    // list the corners in ring order.
    if (flip)
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

GameObject* MakeStripObject(const char* name, Transform* parent, std::vector<glm::vec3>& positions,
                            std::vector<uint32_t>& indices, std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(name, parent);
    auto mesh = Mesh::FromArrays(positions, indices);
    mesh->FreeTrianglesOnUpload();
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}
}  // namespace

void RoadMeshBuilder::AppendSlab(const Spline& spline, float sideways, float up, float width,
                                 float thickness, float segmentLength,
                                 std::vector<glm::vec3>& positions,
                                 std::vector<uint32_t>& indices) {
    if (spline.length() <= 0.f) return;
    // Rounding up and spreading the sections evenly puts the last one exactly at the end: 10 m at
    // a segmentLength of 3 gives ceil(3.33) + 1 = 5 sections, 2.5 m apart. The 0.05 floor keeps a
    // zero or negative segmentLength out of the division.
    const int sections = std::max(
        2, static_cast<int>(std::ceil(spline.length() / std::max(segmentLength, 0.05f))) + 1);
    const float half = width * 0.5f;
    glm::vec3 prev[4]{};  // top-left, top-right, bottom-right, bottom-left
    for (int i = 0; i < sections; ++i) {
        const float d = spline.length() * static_cast<float>(i) / static_cast<float>(sections - 1);
        const glm::vec3 p = spline.PointAtDistance(d);
        const glm::quat q = spline.RotationAtDistance(d);
        const glm::vec3 right = q * glm::vec3(1, 0, 0);
        const glm::vec3 upAxis = q * glm::vec3(0, 1, 0);
        const glm::vec3 forward = q * glm::vec3(0, 0, 1);
        const glm::vec3 centre = p + right * sideways + upAxis * up;
        const glm::vec3 cur[4] = {centre - right * half, centre + right * half,
                                  centre + right * half - upAxis * thickness,
                                  centre - right * half - upAxis * thickness};
        if (i == 0) AddQuad(positions, indices, cur[0], cur[1], cur[2], cur[3], -forward);
        if (i > 0) {
            AddQuad(positions, indices, prev[0], cur[0], cur[1], prev[1], upAxis);   // top
            AddQuad(positions, indices, prev[1], cur[1], cur[2], prev[2], right);    // right side
            AddQuad(positions, indices, prev[3], cur[3], cur[0], prev[0], -right);   // left side
            AddQuad(positions, indices, prev[2], cur[2], cur[3], prev[3], -upAxis);  // bottom
        }
        if (i == sections - 1) AddQuad(positions, indices, cur[0], cur[1], cur[2], cur[3], forward);
        std::copy(cur, cur + 4, prev);
    }
}

void RoadMeshBuilder::Build() {
    const auto* path = GetComponent<CoursePath>();
    if (!path) {
        LogWarning(gameObject().name() + ": a road needs a CoursePath on the same object");
        return;
    }
    // Reached only with a path present, so a missing one leaves the earlier road standing.
    if (GameObject* old = holder_.get()) Destroy(old);
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    AppendSlab(path->spline(), 0.f, 0.f, width, thickness, segmentLength, positions, indices);
    GameObject* holder =
        MakeStripObject("Road Mesh Holder", &transform(), positions, indices, material);
    holder_ = holder;
    if (!edgeMaterial) return;
    // AppendSlab adds to what is there; without clearing, the kerb mesh would contain the road as
    // well.
    positions.clear();
    indices.clear();
    // Sets each kerb's outer side flush with the road's: widths 6 and 0.35 give 2.825, and 2.825 +
    // 0.175 = 3. Passing edgeHeight as both rise and thickness rests the kerb's underside on the
    // road's top.
    const float side = (width - edgeWidth) * 0.5f;
    for (const float s : {-side, side})
        AppendSlab(path->spline(), s, edgeHeight, edgeWidth, edgeHeight, segmentLength, positions,
                   indices);
    MakeStripObject("Road Edges", &holder->transform(), positions, indices, edgeMaterial);
}

GameObject* RoadMeshBuilder::meshHolder() const { return holder_.get(); }

MeshRenderer* RoadMeshBuilder::roadRenderer() const {
    GameObject* holder = holder_.get();
    return holder ? holder->GetComponent<MeshRenderer>() : nullptr;
}

}  // namespace eng
