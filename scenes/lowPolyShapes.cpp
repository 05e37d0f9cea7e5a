/*
 * Makes the primitive parts and particle effects that code-built models consist of. Shape creates
 * a new child object and takes its material from a colour cache, while the particle functions add
 * a component to an object the caller already has. Ripple is Steady with fixed values, and each
 * function returns what it made so the caller can adjust it further.
 */
#include "scenes/lowPolyShapes.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace kestrel {

namespace {
// Searches by exact float equality, so colours that differ in the last digit get separate
// materials. The reference points into the vector and a later call with a new colour may move its
// elements: use or copy it at once.
const std::shared_ptr<eng::Material>& LitColor(glm::vec4 color) {
    static std::vector<std::pair<glm::vec4, std::shared_ptr<eng::Material>>> cache;
    for (const auto& [c, material] : cache)
        if (c == color) return material;
    cache.emplace_back(color, eng::Material::Lit(color));
    return cache.back().second;
}
}  // namespace

eng::GameObject* lowPolyShapes::Shape(eng::Transform& parent,
                                      const std::shared_ptr<eng::Mesh>& mesh, glm::vec4 color,
                                      glm::vec3 position, glm::vec3 scale, glm::vec3 euler) {
    eng::GameObject* go = eng::GameObject::Create("Shape", &parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    go->transform().SetLocalEulerAngles(euler);
    go->AddComponent<eng::MeshRenderer>(mesh, LitColor(color));
    return go;
}

// With a lifetime of 0.8 s, the rate sets how many particles live at once: Ripple's 30 per second
// gives about 24.
eng::ParticleSystem* lowPolyShapes::Steady(eng::GameObject& object, glm::vec4 start, glm::vec4 end,
                                           float rate, float speed, float size, bool additive) {
    auto* particles = object.AddComponent<eng::ParticleSystem>();
    particles->additive = additive;
    particles->looping = true;
    particles->emissionRate = rate;
    particles->startSpeed = speed;
    particles->startSize = size;
    particles->startColor = start;
    particles->endColor = end;
    particles->startLifetime = 0.8f;
    particles->coneAngle = 30.f;
    particles->shapeRadius = 0.3f;
    object.transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});  // forward points up
    return particles;
}

eng::ParticleSystem* lowPolyShapes::Ripple(eng::GameObject& object) {
    // Start and end differ just in alpha, 0.9 to 0, so the spray fades out without changing hue.
    return Steady(object, {0.9f, 0.97f, 1.f, 0.9f}, {0.9f, 0.97f, 1.f, 0.f}, 30.f, 1.5f, 0.35f,
                  false);
}

eng::ParticleSystem* lowPolyShapes::Burst(eng::GameObject& object, glm::vec4 start, glm::vec4 end,
                                          int count, float speed, float size) {
    auto* particles = object.AddComponent<eng::ParticleSystem>();
    // A single entry: count particles at time 0.
    particles->bursts = {{0.f, count}};
    particles->startSpeed = speed;
    particles->startSize = size;
    particles->startColor = start;
    particles->endColor = end;
    particles->startLifetime = 0.6f;
    particles->coneAngle = 180.f;
    return particles;
}

}  // namespace kestrel
