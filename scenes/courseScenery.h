#pragma once
// What a level looks like around its racers: the ground of each stretch (asphalt, water,
// glowing lava, a gap), the floor the ragdolls and the surfboard's ray land on, the setting's
// plants, rocks and lamps, hills, the sun and the air. Built once per level scene from its
// level file in the colours of its setting.
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "scenes/levelFile.h"
#include "scenes/levelSettingSO.h"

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
    // Width of the finish area's floor past the course's end.
    static constexpr float kFinishWidth = kCourseWidth + 8.f;
    // Metres the land beside the course lies below it.
    static constexpr float kLandBelowCourse = 0.35f;
    // The object whose instanced batches hold the plants, rocks and lamps beside the course.
    static constexpr const char* kRoadsideName = "Roadside";

    static void Build(const levelFile& level, const eng::CoursePath& course,
                      const levelSettingSO& look);

    // A shape drawn with a material at a world pose; null parent: the scene's root. Static
    // (eng::MeshRenderer::isStatic) unless the caller clears it.
    static eng::GameObject* Shape(const std::string& name, const std::shared_ptr<eng::Mesh>& mesh,
                                  std::shared_ptr<eng::Material> material, glm::vec3 position,
                                  glm::vec3 scale, const glm::quat& rotation,
                                  eng::Transform* parent = nullptr);
};

}  // namespace kestrel
