#pragma once
// How a surface looks: its shader, colour, texture, named float and vector properties (each
// read by the shader through a uniform of that name), keywords and blending. Shared between
// renderers; changing it changes every renderer that uses it. The named values and keywords
// are the PropertyBlock it is.
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/PropertyBlock.h"
#include "engine/render/SurfaceShader.h"
#include "engine/render/Texture.h"

namespace eng {

class Material : public PropertyBlock {
  public:
    enum class Blend {
        Opaque,       // depth written, drawn first, casts shadows
        Transparent,  // alpha blended, drawn back to front after opaque
        Additive,     // added onto what is behind (glows, sparks)
    };
    explicit Material(std::shared_ptr<SurfaceShader> shader, glm::vec4 color = glm::vec4(1.f),
                      Blend blend = Blend::Opaque);

    // The built-in looks. Lit: flat-shaded, sun, shadows, ambient and fog. Unlit: the colour
    // as is (fogged). Transparent: lit and alpha blended. Additive: unlit and added. Water:
    // animated waves, alpha blended ("_WaveHeight", "_WaveSpeed", "_DeepColor",
    // "_ShallowColor"). Lava: glowing, animated ("_FlowSpeed", "_GlowColor", "_CrustColor").
    // Clouds: one layer of a stacked cloud volume, double-sided and blended ("_cloudsPosition",
    // the volume's middle height, "_cloudsHeight", its height, "_CloudScale", "_CloudCover";
    // drifts with the global "WindSpeed"; its texture is the cloud field, a tiling noise).
    // Wind: Lit, bending in the global wind (trees, bushes, cacti: every part of a plant takes
    // the same material kind, so the parts bend as one; see WindShaders). "_WindGround" is the
    // height plants stand on (0), "_WindHeight" the height from which a plant bends fully (6),
    // "_WindBend" how far per metre of height (0.015), "_WindDirection" the wind's heading.
    // Grass: Wind for tufts of blades, double-sided, no shadows, bending more and fading out
    // toward the global "GrassRenderDist" from the camera.
    static std::shared_ptr<Material> Lit(glm::vec4 color);
    static std::shared_ptr<Material> Unlit(glm::vec4 color);
    static std::shared_ptr<Material> Transparent(glm::vec4 color);
    static std::shared_ptr<Material> Additive(glm::vec4 color);
    static std::shared_ptr<Material> Water();
    static std::shared_ptr<Material> Lava();
    static std::shared_ptr<Material> Clouds();
    static std::shared_ptr<Material> Wind(glm::vec4 color);
    static std::shared_ptr<Material> Grass(glm::vec4 color);

    SurfaceShader& shader() const { return *shader_; }
    void SetShader(std::shared_ptr<SurfaceShader> shader) { shader_ = std::move(shader); }

    glm::vec4 color;
    std::shared_ptr<Texture> texture;  // null: plain white
    Blend blend;
    bool doubleSided = false;
    bool castShadows = true;  // opaque materials only
    // Opaque materials draw in ascending order of this: a surface mostly hidden under others
    // draws after them, so its hidden pixels fail the depth test before they are shaded.
    int drawOrder = 0;
    // Static ground nothing static stands over (road tops, land; opaque): with soft shadows, the
    // static casters' shadows on it are read from a light map baked once from above, one plain
    // texture fetch a pixel instead of four depth-compare taps. Where such grounds overlap, the
    // one drawn first (the lower drawOrder) is taken for the top.
    bool bakedGroundShadows = false;

  private:
    std::shared_ptr<SurfaceShader> shader_;
};
}  // namespace eng
