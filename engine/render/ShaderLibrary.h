#pragma once
// The built-in shaders: the surface shaders materials use, the renderer's own passes, and the
// common block every surface shader is built on.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/SurfaceShader.h"

namespace eng {

class ShaderLibrary {
  public:
    static const std::shared_ptr<SurfaceShader>& Lit();
    static const std::shared_ptr<SurfaceShader>& Unlit();
    static const std::shared_ptr<SurfaceShader>& Water();
    static const std::shared_ptr<SurfaceShader>& Lava();
    static const std::shared_ptr<SurfaceShader>& Clouds();
    // The renderer's bake of the ground light map: writes the static shadow term (its variant
    // with kStaticShadows) of each surface it draws.
    static const std::shared_ptr<SurfaceShader>& GroundLight();

    // What SurfaceShader puts in front of every vertex and fragment body.
    static const std::string& VertexCommon();
    static const std::string& FragmentCommon();

    // The renderer's passes (plain programs).
    static const char* FullScreenVertex();  // a triangle covering the screen, v_Ndc and v_Uv
    static const char* SkyFragment();
    static const char* PostFragment();
    static const char* ShadowCasterVertex();
    static const char* EmptyFragment();
    static const char* ParticleVertex();
    static const char* ParticleFragment();
};

}  // namespace eng
