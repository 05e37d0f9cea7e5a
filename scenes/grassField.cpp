#include "scenes/grassField.h"

#include <cmath>
#include <glm/geometric.hpp>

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
    if (tufts.empty()) return;
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::mat4& m : tufts) {
        low = glm::min(low, glm::vec3(m[3]));
        high = glm::max(high, glm::vec3(m[3]));
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    patches_.push_back({centre, glm::length(high - centre) + 1.f, static_cast<int>(tufts_.size()),
                        static_cast<int>(tufts.size())});
    tufts_.insert(tufts_.end(), tufts.begin(), tufts.end());
    shown_.reserve(tufts_.size());
}

void grassField::Update() {
    shown_.clear();
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera || !material || !mesh) return;
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 ahead = camera->transform().forward();
    const float reach = eng::ShaderGlobals::GetFloat("GrassRenderDist");
    for (const patch& p : patches_) {
        const glm::vec2 apart(p.centre.x - eye.x, p.centre.z - eye.z);
        // Out of reach, or wholly behind the camera.
        if (glm::length(apart) - p.radius >= reach || glm::dot(p.centre - eye, ahead) < -p.radius)
            continue;
        shown_.insert(shown_.end(), tufts_.begin() + p.first, tufts_.begin() + p.first + p.count);
    }
    if (!shown_.empty()) eng::Graphics::DrawMeshInstanced(*mesh, *material, shown_);
}

}  // namespace kestrel
