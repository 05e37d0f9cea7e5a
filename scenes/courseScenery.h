#pragma once
// What a level looks like around its racers: the ground of each stretch (asphalt, water,
// glowing lava, a gap), the floor the ragdolls and the surfboard's ray land on, trees, hills,
// the sun and the air. Built once per level scene from its level file.
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "scenes/levelFile.h"

namespace eng {
class CoursePath;
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace eng

namespace kestrel {

class courseScenery {
  public:
    // Width of the course's ground, metres.
    static constexpr float kCourseWidth = 9.f;
    // How far the meadow lies below the course's lowest point.
    static constexpr float kMeadowDepth = 0.35f;

    static void Build(const levelFile& level, const eng::CoursePath& course);

    // A shape drawn with a material at a world pose; null parent: the scene's root.
    static eng::GameObject* Shape(const std::string& name, const std::shared_ptr<eng::Mesh>& mesh,
                                  std::shared_ptr<eng::Material> material, glm::vec3 position,
                                  glm::vec3 scale, const glm::quat& rotation,
                                  eng::Transform* parent = nullptr);
};

}  // namespace kestrel
