#pragma once
// Building blocks of the code-built models: a primitive under a parent with a lit colour,
// and particle effects. Materials are shared per colour, so repeated parts batch.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace eng {
class GameObject;
class Mesh;
class ParticleSystem;
class Transform;
}  // namespace eng

namespace kestrel {

class lowPolyShapes {
  public:
    static eng::GameObject* Shape(eng::Transform& parent, const std::shared_ptr<eng::Mesh>& mesh,
                                  glm::vec4 color, glm::vec3 position, glm::vec3 scale,
                                  glm::vec3 euler = glm::vec3(0.f));
    // A steady effect on an object that starts inactive (its owner switches it on).
    static eng::ParticleSystem* Steady(eng::GameObject& object, glm::vec4 start, glm::vec4 end,
                                       float rate, float speed, float size, bool additive);
    // White water spray, on racers and boards.
    static eng::ParticleSystem* Ripple(eng::GameObject& object);
    // One burst when the object first runs.
    static eng::ParticleSystem* Burst(eng::GameObject& object, glm::vec4 start, glm::vec4 end,
                                      int count, float speed, float size);
};

}  // namespace kestrel
