#pragma once
// A volume of stacked cloud layers: volumeSamples copies of one quad, evenly spaced along world
// up through the object (the layers fill half of volumeSize), each turned and scaled as the
// object is. Every frame it hands the material the volume's middle height ("_cloudsPosition")
// and height ("_cloudsHeight") and submits all layers as one instanced draw on layer 0, top
// layer first, so a camera below blends them back to front.
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

namespace kestrel {

class CloudsVolume : public eng::Behaviour {
  public:
    int volumeSamples = 50;  // layers; fewer than 1 counts as 1
    float volumeSize = 500.f;
    float volumeOffset = 0.f;  // distance between two layers, worked out every frame
    std::shared_ptr<eng::Mesh> quadMesh;
    std::shared_ptr<eng::Material> cloudsMaterial;
    glm::mat4 matrix{1.f};            // the last (lowest) layer's transform
    std::vector<glm::mat4> matrices;  // one per layer, rebuilt every frame

    void Update() override;
};

}  // namespace kestrel
