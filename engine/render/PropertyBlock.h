#pragma once
// Named shader values (floats and vectors, each read through a uniform of the same name) and
// keywords that are on. What a material carries, and what the global shader values are.
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PropertyBlock {
  public:
    struct Property {
        std::string name;
        glm::vec4 value{0.f};
        int components = 1;  // 1: a float, 4: a vector
    };

    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const glm::vec4& value);
    // fallback when the value was never set.
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    glm::vec4 GetVector(std::string_view name, glm::vec4 fallback = glm::vec4(0.f)) const;
    bool HasProperty(std::string_view name) const;
    const std::vector<Property>& properties() const { return properties_; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    void SetKeyword(std::string_view keyword, bool on);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

    void Clear();

  private:
    Property& Slot(std::string_view name);
    const Property* Find(std::string_view name) const;

    std::vector<Property> properties_;
    std::vector<std::string> keywords_;
};

}  // namespace eng
