/*
 * Stores the tuft transforms of all patches end to end in one array, with an index range and a
 * bounding sphere per patch. Update rebuilds the visible list from the ranges that pass its
 * distance and view tests, then submits that list in one draw. Patches are added but not removed,
 * so the stored ranges stay valid.
 */
#include "scenes/grassField.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderGlobals.h"

namespace kestrel {

namespace {

constexpr int kBlades = 4;
constexpr float kBladeWidth = 0.09f;

}  // namespace

const std::shared_ptr<eng::Mesh>& grassField::TuftMesh() {
    static const std::shared_ptr<eng::Mesh> mesh = [] {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec4> colors;
        const glm::vec4 root(0.55f, 0.62f, 0.5f, 1.f), tip(1.f, 1.f, 0.9f, 1.f);
        for (int i = 0; i < kBlades; ++i) {
            // Blades fanned round the tuft, each leaning a little outward, of uneven heights.
            const float angle = 6.2832f * static_cast<float>(i) / kBlades + 0.4f * (i % 2);
            const glm::vec3 out(std::cos(angle), 0.f, std::sin(angle));
            const glm::vec3 side(-out.z, 0.f, out.x);
            // For four blades, i * 3 modulo 4 gives 0, 3, 2, 1, so they rise 0.42, 0.57, 0.52 and
            // 0.47.
            const float height = 0.42f + 0.05f * static_cast<float>((i * 3) % kBlades);
            const glm::vec3 base = out * 0.06f;
            positions.insert(positions.end(), {base - side * kBladeWidth,
                                               base + out * 0.16f + glm::vec3(0.f, height, 0.f),
                                               base + side * kBladeWidth});
            colors.insert(colors.end(), {root, tip, root});
        }
        return eng::Mesh::FromArrays(positions, {}, {}, {}, colors);
    }();
    return mesh;
}

void grassField::AddPatch(const std::vector<glm::mat4>& tufts) {
    // With no tufts the bounds would keep their 1e9 start values and give a huge sphere that
    // defeats the culling.
    if (tufts.empty()) return;
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::mat4& m : tufts) {
        low = glm::min(low, glm::vec3(m[3]));
        high = glm::max(high, glm::vec3(m[3]));
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    // The radius is half the diagonal of the box round the tuft origins, plus 1 for blades
    // reaching past them: two origins 6 apart give 4. The start index must be read before the
    // append below.
    patches_.push_back({centre, glm::length(high - centre) + 1.f, static_cast<int>(tufts_.size()),
                        static_cast<int>(tufts.size())});
    tufts_.insert(tufts_.end(), tufts.begin(), tufts.end());
    shown_.reserve(tufts_.size());
}

void grassField::Update() {
    // Cleared ahead of the early returns, so shownTufts() reads 0 when nothing is drawn.
    shown_.clear();
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera || !material || !mesh || !eng::Graphics::drawing()) return;
    const eng::Window* window = eng::Window::Current();
    const glm::ivec2 screen = window ? window->drawableSize() : glm::ivec2(1);
    // The floor of 1 keeps a zero-height drawable from causing a division by zero.
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(std::max(screen.y, 1));
    const float halfWidth = std::tan(glm::radians(camera->fieldOfView) * 0.5f) * aspect;
    const float sideMargin = std::sqrt(1.f + halfWidth * halfWidth);  // a sphere's reach sideways
    const glm::vec3 eye = camera->transform().position();
    const glm::mat4 toView = camera->viewMatrix();
    const float reach = eng::ShaderGlobals::GetFloat("GrassRenderDist");
    // With halfWidth 0.289, a patch of radius 4 at depth 20 is kept until its centre is about 9.9
    // to the side (5.8 + 4.2). Height is not tested, so patches above or below the view are still
    // submitted.
    for (const patch& p : patches_) {
        const glm::vec2 apart(p.centre.x - eye.x, p.centre.z - eye.z);
        const glm::vec3 seen = glm::vec3(toView * glm::vec4(p.centre, 1.f));
        // Out of reach, wholly behind the camera, or wholly beside its view.
        if (glm::length(apart) - p.radius >= reach || seen.z < -p.radius ||
            std::abs(seen.x) > seen.z * halfWidth + p.radius * sideMargin)
            continue;
        shown_.insert(shown_.end(), tufts_.begin() + p.first, tufts_.begin() + p.first + p.count);
    }
    if (!shown_.empty()) eng::Graphics::DrawMeshInstanced(*mesh, *material, shown_);
}

}  // namespace kestrel
