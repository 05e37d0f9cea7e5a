/*
 * Builds the ready-made materials: each factory pairs a shader with a colour and blend mode, then
 * sets the named values that shader reads. Each call returns a new material, so changing one
 * leaves those from other calls alone. Wind() and Grass() share Swaying(), so both carry the same
 * set of wind values.
 */
#include "engine/render/Material.h"

#include "engine/render/NoiseTexture.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/WindShaders.h"

namespace eng {

Material::Material(std::shared_ptr<SurfaceShader> shader, glm::vec4 color, Blend blend)
    : color(color), blend(blend), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::Lit(glm::vec4 color) {
    return std::make_shared<Material>(ShaderLibrary::Lit(), color);
}

std::shared_ptr<Material> Material::Unlit(glm::vec4 color) {
    return std::make_shared<Material>(ShaderLibrary::Unlit(), color);
}

std::shared_ptr<Material> Material::Transparent(glm::vec4 color) {
    // The same shader as Lit(); only the blend mode differs, and with it the place in the drawing
    // order.
    return std::make_shared<Material>(ShaderLibrary::Lit(), color, Blend::Transparent);
}

std::shared_ptr<Material> Material::Additive(glm::vec4 color) {
    // Unlit, so the light added does not depend on the sun or shadows.
    return std::make_shared<Material>(ShaderLibrary::Unlit(), color, Blend::Additive);
}

std::shared_ptr<Material> Material::Water() {
    auto m = std::make_shared<Material>(ShaderLibrary::Water(), glm::vec4(1.f, 1.f, 1.f, 0.85f),
                                        Blend::Transparent);
    m->SetFloat("_WaveHeight", 0.12f);
    m->SetFloat("_WaveSpeed", 1.f);
    m->SetVector("_DeepColor", {0.05f, 0.38f, 0.72f, 1.f});
    m->SetVector("_ShallowColor", {0.25f, 0.85f, 0.95f, 1.f});
    return m;
}

std::shared_ptr<Material> Material::Lava() {
    auto m = std::make_shared<Material>(ShaderLibrary::Lava());
    // Lava keeps the default opaque blend, which would otherwise cast shadows.
    m->castShadows = false;
    m->SetFloat("_FlowSpeed", 0.35f);
    m->SetVector("_GlowColor", {1.f, 0.55f, 0.08f, 1.f});
    m->SetVector("_CrustColor", {0.24f, 0.08f, 0.05f, 1.f});
    return m;
}

std::shared_ptr<Material> Material::Clouds() {
    auto m = std::make_shared<Material>(ShaderLibrary::Clouds(), glm::vec4(1.f, 1.f, 1.f, 0.35f),
                                        Blend::Transparent);
    m->doubleSided = true;
    m->castShadows = false;
    m->SetFloat("_cloudsPosition", 0.f);
    m->SetFloat("_cloudsHeight", 500.f);
    m->SetFloat("_CloudScale", 0.012f);
    m->SetFloat("_CloudCover", 0.5f);
    m->texture = NoiseTexture::Clouds();
    return m;
}

namespace {

std::shared_ptr<Material> Swaying(std::shared_ptr<SurfaceShader> shader, glm::vec4 color,
                                  float fullHeight, float bend) {
    // No blend is passed, so swaying materials are opaque and cast shadows unless the caller turns
    // that off.
    auto m = std::make_shared<Material>(std::move(shader), color);
    m->SetFloat("_WindGround", 0.f);
    m->SetFloat("_WindHeight", fullHeight);
    m->SetFloat("_WindBend", bend);
    m->SetVector("_WindDirection", {1.f, 0.f, 0.35f, 0.f});
    return m;
}

}  // namespace

std::shared_ptr<Material> Material::Wind(glm::vec4 color) {
    return Swaying(WindShaders::Plants(), color, 6.f, 0.015f);
}

std::shared_ptr<Material> Material::Grass(glm::vec4 color) {
    // Blades are far shorter than trees, so they bend fully from 0.6 rather than 6, and by 0.08
    // per metre rather than 0.015.
    auto m = Swaying(WindShaders::Grass(), color, 0.6f, 0.08f);
    m->doubleSided = true;
    m->castShadows = false;
    return m;
}

}  // namespace eng
