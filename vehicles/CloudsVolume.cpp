#include "vehicles/CloudsVolume.h"

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

namespace kestrel {

void CloudsVolume::Update() {
    if (!eng::Graphics::drawing()) return;
    const int samples = std::max(volumeSamples, 1);
    const glm::vec3 position = transform().position();
    if (cloudsMaterial) {
        cloudsMaterial->SetFloat("_cloudsPosition", position.y);
        cloudsMaterial->SetFloat("_cloudsHeight", volumeSize);
    }
    volumeOffset = volumeSize / static_cast<float>(samples) * 0.5f;
    const glm::vec3 up(0.f, 1.f, 0.f);
    const glm::vec3 top = position + up * (volumeOffset * static_cast<float>(samples) * 0.5f);
    const glm::mat4 turnAndScale = glm::mat4_cast(transform().rotation()) *
                                   glm::scale(glm::mat4(1.f), transform().localScale());
    // Resized, not made anew: the same count every frame allocates nothing.
    matrices.resize(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const glm::vec3 layer = top - up * (volumeOffset * static_cast<float>(i));
        matrix = glm::translate(glm::mat4(1.f), layer) * turnAndScale;
        matrices[static_cast<size_t>(i)] = matrix;
    }
    // Once: each layer drawn a second time on its own would double its opacity and its cost.
    if (quadMesh && cloudsMaterial)
        eng::Graphics::DrawMeshInstanced(*quadMesh, *cloudsMaterial, matrices, 0);
}

}  // namespace kestrel
