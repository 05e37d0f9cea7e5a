/*
 * Looks up a scene's objects by walking its list from the front. The pointers handed out are
 * borrowed; the scene keeps ownership.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace eng {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Defined here because deleting the objects needs the full GameObject type, which the header only
// declares.
Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && o->name() == name && !o->destroyRequested()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

}  // namespace eng
