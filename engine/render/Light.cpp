/*
 * Adds a light to a shared list when it is built and removes it when destroyed; Main() takes the
 * first active one in creation order.
 */
#include "engine/render/Light.h"

#include "engine/render/InstanceList.h"

namespace eng {

Light::Light() { InstanceList<Light>::Add(this); }
Light::~Light() { InstanceList<Light>::Remove(this); }

const std::vector<Light*>& Light::All() { return InstanceList<Light>::All(); }

Light* Light::Main() {
    for (Light* l : All())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

glm::vec3 Light::direction() const { return transform().forward(); }

}  // namespace eng
