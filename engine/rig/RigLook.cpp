#include "engine/rig/RigLook.h"

namespace eng {

namespace {
using H = RigLook::Headwear;
// Skin, shirt, pants, shoes, hair (or the colour of what is worn on the head), headwear,
// height, build, head size.
const RigLook kPresets[RigLook::kPresetCount] = {
    {},  // the default runner: blue shirt, brown hair
    {.shirt = {0.95f, 0.30f, 0.25f, 1.f},
     .pants = {0.25f, 0.25f, 0.28f, 1.f},
     .hair = {0.95f, 0.85f, 0.20f, 1.f},
     .headwear = H::Cap,
     .build = 1.15f},
    {.skin = {0.55f, 0.38f, 0.26f, 1.f},
     .shirt = {0.30f, 0.85f, 0.40f, 1.f},
     .pants = {0.90f, 0.90f, 0.85f, 1.f},
     .hair = {0.08f, 0.06f, 0.05f, 1.f},
     .headwear = H::Bun,
     .height = 1.65f,
     .build = 0.9f},
    {.shirt = {0.98f, 0.75f, 0.15f, 1.f},
     .pants = {0.15f, 0.35f, 0.70f, 1.f},
     .shoes = {0.15f, 0.15f, 0.15f, 1.f},
     .hair = {0.90f, 0.15f, 0.55f, 1.f},
     .headwear = H::Helmet,
     .height = 1.85f},
    {.skin = {0.80f, 0.60f, 0.45f, 1.f},
     .shirt = {0.60f, 0.30f, 0.85f, 1.f},
     .pants = {0.35f, 0.22f, 0.12f, 1.f},
     .hair = {0.15f, 0.65f, 0.60f, 1.f},
     .headwear = H::Beanie,
     .height = 1.8f,
     .build = 1.3f,
     .headSize = 1.1f},
    {.skin = {0.98f, 0.86f, 0.76f, 1.f},
     .shirt = {0.10f, 0.10f, 0.12f, 1.f},
     .pants = {0.85f, 0.15f, 0.15f, 1.f},
     .hair = {0.95f, 0.45f, 0.10f, 1.f},
     .headwear = H::Mohawk,
     .height = 1.55f,
     .build = 0.85f,
     .headSize = 1.15f},
};
}  // namespace

RigLook RigLook::Preset(int index) {
    return kPresets[((index % kPresetCount) + kPresetCount) % kPresetCount];
}

}  // namespace eng
