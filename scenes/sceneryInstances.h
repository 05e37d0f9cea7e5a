#pragma once
// Scenery drawn without an object per piece: each batch is one mesh and material at many fixed
// world matrices. When the scenery starts, the pieces of each material are merged into one
// static mesh per square cell of the ground they stand in, each drawn by one renderer in one
// draw call when the camera sees its cell, whose shadow goes into the sun's cached map; pieces
// added after that are not drawn.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

namespace kestrel {

class sceneryInstances : public eng::Behaviour {
  public:
    struct batch {
        std::shared_ptr<eng::Mesh> mesh;
        std::shared_ptr<eng::Material> material;
        std::vector<glm::mat4> matrices;
    };

    // The batch of that mesh and material, made on first use.
    batch& Batch(const std::shared_ptr<eng::Mesh>& mesh,
                 const std::shared_ptr<eng::Material>& material);
    // One more piece: translation, rotation and scale in world space.
    void Add(const std::shared_ptr<eng::Mesh>& mesh, const std::shared_ptr<eng::Material>& material,
             glm::vec3 position, const glm::quat& rotation, glm::vec3 scale);

    const std::vector<batch>& batches() const { return batches_; }

    void Start() override;

  private:
    std::vector<batch> batches_;
};

}  // namespace kestrel
