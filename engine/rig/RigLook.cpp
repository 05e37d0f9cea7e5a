#include "engine/rig/RigLook.h"

namespace eng {

RigLook RigLook::Preset(int index) {
    const int i = ((index % kPresetCount) + kPresetCount) % kPresetCount;
    RigLook look;
    switch (i) {
        case 0:  // the default runner: blue shirt, brown hair
            break;
        case 1:
            look.shirt = {0.95f, 0.30f, 0.25f, 1.f};
            look.pants = {0.25f, 0.25f, 0.28f, 1.f};
            look.headwear = Headwear::Cap;
            look.hair = {0.95f, 0.85f, 0.20f, 1.f};  // the cap's colour
            look.build = 1.15f;
            break;
        case 2:
            look.skin = {0.55f, 0.38f, 0.26f, 1.f};
            look.shirt = {0.30f, 0.85f, 0.40f, 1.f};
            look.pants = {0.90f, 0.90f, 0.85f, 1.f};
            look.headwear = Headwear::Bun;
            look.hair = {0.08f, 0.06f, 0.05f, 1.f};
            look.height = 1.65f;
            look.build = 0.9f;
            break;
        case 3:
            look.shirt = {0.98f, 0.75f, 0.15f, 1.f};
            look.pants = {0.15f, 0.35f, 0.70f, 1.f};
            look.shoes = {0.15f, 0.15f, 0.15f, 1.f};
            look.headwear = Headwear::Helmet;
            look.hair = {0.90f, 0.15f, 0.55f, 1.f};  // the helmet's colour
            look.height = 1.85f;
            break;
        case 4:
            look.skin = {0.80f, 0.60f, 0.45f, 1.f};
            look.shirt = {0.60f, 0.30f, 0.85f, 1.f};
            look.pants = {0.35f, 0.22f, 0.12f, 1.f};
            look.headwear = Headwear::None;
            look.headSize = 1.15f;
            look.build = 1.05f;
            break;
        default:
            look.skin = {0.98f, 0.86f, 0.76f, 1.f};
            look.shirt = {0.10f, 0.10f, 0.12f, 1.f};
            look.pants = {0.85f, 0.15f, 0.15f, 1.f};
            look.hair = {0.95f, 0.55f, 0.15f, 1.f};
            look.height = 1.55f;
            look.headSize = 1.1f;
            break;
    }
    return look;
}

}  // namespace eng
