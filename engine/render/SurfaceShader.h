#pragma once
// A material's shader: GLSL ES 3.00 vertex and fragment bodies that the renderer puts its
// common block in front of (attributes, per-instance matrix, camera, sun, ambient, fog and
// shadow helpers; see ShaderLibrary), built in variants for the renderer's state and for each
// combination of the keywords it declares that is on (globally or on the material).
//
// The common block gives the vertex body a_Position, a_Normal, a_Uv, a_Color, a_Model and
// Emit(worldPosition, worldNormal); the fragment body gets v_WorldPos, v_Normal, v_Uv, v_Color,
// u_Color, u_MainTex (and MainTex(uv), white unless the material has a texture), u_Time,
// FaceNormal() (flat, per pixel), Lighting(albedo, normal), ApplyFog(color), and writes fragColor.
// v_Normal is the smooth vertex normal.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Shader.h"

namespace eng {

class Material;

class SurfaceShader {
  public:
    // Renderer state bits of a variant.
    // kShadows: the map of the moving casters; kStaticShadows: the cached map of the static ones.
    // kTextured: the material has a texture (without one, MainTex() is white and costs nothing).
    // kGroundLight: the static casters' shadows come from the ground light map baked from above
    // instead of the cached map (materials with bakedGroundShadows, under soft shadows).
    enum Feature : uint32_t {
        kShadows = 1u,
        kSoftShadows = 2u,
        kFog = 4u,
        kTextured = 8u,
        kStaticShadows = 16u,
        kGroundLight = 32u,
    };

    SurfaceShader(std::string name, std::string vertexBody, std::string fragmentBody,
                  std::vector<std::string> keywords = {});

    const std::string& name() const { return name_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    // The program for these renderer features and the keywords now on for this material
    // (globally or on it), built on first use.
    Shader& Variant(uint32_t features, const Material* material);
    // How many variants were built so far.
    int variantCount() const { return static_cast<int>(variants_.size()); }

  private:
    std::string name_;
    std::string vertexBody_;
    std::string fragmentBody_;
    std::vector<std::string> keywords_;
    std::vector<std::pair<uint32_t, std::unique_ptr<Shader>>> variants_;
};

}  // namespace eng
