#pragma once
// The global shader values: floats and vectors every shader can read through a uniform of the
// same name, and keywords that, while on, build every shader declaring them with
// "#define KEYWORD 1". App-wide; set them from any frame callback.
#include "engine/render/PropertyBlock.h"

namespace eng {

class ShaderGlobals {
  public:
    static PropertyBlock& Get();

    static void SetFloat(std::string_view name, float value) { Get().SetFloat(name, value); }
    static void SetVector(std::string_view name, const glm::vec4& v) { Get().SetVector(name, v); }
    // 0 (a zero vector) when never set.
    static float GetFloat(std::string_view name) { return Get().GetFloat(name); }
    static glm::vec4 GetVector(std::string_view name) { return Get().GetVector(name); }
    static void EnableKeyword(std::string_view keyword) { Get().EnableKeyword(keyword); }
    static void DisableKeyword(std::string_view keyword) { Get().DisableKeyword(keyword); }
    static void SetKeyword(std::string_view keyword, bool on) { Get().SetKeyword(keyword, on); }
    static bool IsKeywordEnabled(std::string_view keyword) {
        return Get().IsKeywordEnabled(keyword);
    }
};

}  // namespace eng
