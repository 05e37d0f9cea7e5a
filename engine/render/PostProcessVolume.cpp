/*
 * Lists each volume for its lifetime; Active walks that list and returns the first one active and
 * enabled, so later ones are ignored.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/render/InstanceList.h"

namespace eng {

PostProcessVolume::PostProcessVolume() { InstanceList<PostProcessVolume>::Add(this); }
PostProcessVolume::~PostProcessVolume() { InstanceList<PostProcessVolume>::Remove(this); }

PostProcessVolume* PostProcessVolume::Active() {
    for (PostProcessVolume* v : InstanceList<PostProcessVolume>::All())
        if (v->isActiveAndEnabled()) return v;
    return nullptr;
}

}  // namespace eng
