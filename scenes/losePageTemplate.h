#pragma once
// The lose page: a dimmed screen, the "level failed" ribbon and the restart button.
namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace kestrel {

class losePageTemplate {
  public:
    static eng::GameObject* Build(eng::Transform& canvas);
};

}  // namespace kestrel
