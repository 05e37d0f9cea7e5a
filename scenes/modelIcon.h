#pragma once
// Icons drawn from the real models: the named templates built together under one hidden
// object, rendered into a square sprite seen along `view`, and put away. Without a GL
// context the sprite is blank.
#include <glm/vec3.hpp>
#include <initializer_list>
#include <memory>
#include <string>

namespace eng {
class Sprite;
}

namespace kestrel {

class modelIcon {
  public:
    static constexpr int kPixels = 192;

    static std::shared_ptr<eng::Sprite> Render(std::initializer_list<std::string> templates,
                                               glm::vec3 view, int pixels = kPixels);
};

}  // namespace kestrel
