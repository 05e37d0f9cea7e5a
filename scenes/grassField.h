#pragma once
// Grass tufts in patches, drawn without an object per tuft: each frame the patches in the main
// camera's view that reach within the published "GrassRenderDist" of it go out as one
// instanced draw (the grass material fades the farther tufts out on its own, so the cut is
// never seen).
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

namespace kestrel {

class grassField : public eng::Behaviour {
  public:
    // One tuft: a few crossed blades about 0.5 m tall, standing on its origin, darker at the
    // root (vertex colours).
    static const std::shared_ptr<eng::Mesh>& TuftMesh();

    std::shared_ptr<eng::Mesh> mesh = TuftMesh();
    std::shared_ptr<eng::Material> material;

    // A patch of tufts, each a world transform standing on its translation.
    void AddPatch(const std::vector<glm::mat4>& tufts);
    int patchCount() const { return static_cast<int>(patches_.size()); }
    // Tufts submitted this frame.
    int shownTufts() const { return static_cast<int>(shown_.size()); }

    void Update() override;

  private:
    struct patch {
        glm::vec3 centre;
        float radius;
        int first;
        int count;
    };
    std::vector<patch> patches_;
    std::vector<glm::mat4> tufts_;
    std::vector<glm::mat4> shown_;  // reused every frame
};

}  // namespace kestrel
