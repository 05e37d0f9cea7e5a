/*
 * Assembles GLSL programs on demand, one for each mix of renderer state and enabled keywords. The
 * constructor just stores the sources; Variant folds the state into a 32-bit key, looks it up and,
 * on a miss, turns the same key into #define lines and builds a Shader from common block plus
 * body. Programs stay in the list for the object's life.
 */
#include "engine/render/SurfaceShader.h"

#include "engine/render/Material.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/ShaderLibrary.h"

namespace eng {

namespace {
// Feature bits keep the low byte and keyword i takes bit i + 8, so 24 keywords fit: kFog with the
// second keyword on gives 4 + 512 = 516.
constexpr int kKeywordShift = 8;
}

SurfaceShader::SurfaceShader(std::string name, std::string vertexBody, std::string fragmentBody,
                             std::vector<std::string> keywords)
    : name_(std::move(name)),
      vertexBody_(std::move(vertexBody)),
      fragmentBody_(std::move(fragmentBody)),
      keywords_(std::move(keywords)) {}

Shader& SurfaceShader::Variant(uint32_t features, const Material* material) {
    uint32_t key = features;
    for (size_t i = 0; i < keywords_.size() && i < 32 - kKeywordShift; ++i) {
        const std::string& k = keywords_[i];
        if (ShaderGlobals::IsKeywordEnabled(k) || (material && material->IsKeywordEnabled(k)))
            key |= 1u << (i + kKeywordShift);
    }
    for (auto& [variantKey, shader] : variants_)
        if (variantKey == key) return *shader;

    std::string defines;
    if (key & kShadows) defines += "#define SHADOWS 1\n";
    if (key & kSoftShadows) defines += "#define SOFT_SHADOWS 1\n";
    if (key & kStaticShadows) defines += "#define STATIC_SHADOWS 1\n";
    if (key & kGroundLight) defines += "#define GROUND_LIGHT 1\n";
    if (key & kFog) defines += "#define FOG 1\n";
    if (key & kTextured) defines += "#define TEXTURED 1\n";
    for (size_t i = 0; i < keywords_.size() && i < 32 - kKeywordShift; ++i)
        if (key & (1u << (i + kKeywordShift))) defines += "#define " + keywords_[i] + " 1\n";
    auto shader = std::make_unique<Shader>(name_, ShaderLibrary::VertexCommon() + vertexBody_,
                                           ShaderLibrary::FragmentCommon() + fragmentBody_,
                                           std::move(defines));
    // The list holds programs by pointer, so references returned earlier stay valid when it grows.
    variants_.emplace_back(key, std::move(shader));
    return *variants_.back().second;
}

}  // namespace eng
