#pragma once
// How a humanoid rig looks: colours, proportions and what it wears on its head, so characters
// tell apart at a glance.
#include <glm/vec4.hpp>

namespace eng {

struct RigLook {
    enum class Headwear { None, Hair, Cap, Helmet, Bun, Mohawk, Beanie };

    glm::vec4 skin{0.96f, 0.80f, 0.66f, 1.f};
    glm::vec4 shirt{0.20f, 0.55f, 0.95f, 1.f};
    glm::vec4 pants{0.18f, 0.20f, 0.30f, 1.f};
    glm::vec4 shoes{0.95f, 0.95f, 0.95f, 1.f};
    glm::vec4 hair{0.30f, 0.18f, 0.10f, 1.f};
    Headwear headwear = Headwear::Hair;
    // Standing height in metres.
    float height = 1.75f;
    // Width of the torso and thickness of the limbs, 1 for an average build.
    float build = 1.f;
    float headSize = 1.f;

    // A set of distinct looks; the index wraps.
    static RigLook Preset(int index);
    static constexpr int kPresetCount = 6;
};

}  // namespace eng
