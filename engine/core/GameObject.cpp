/*
 * Creates objects, attaches components and keeps two things in step down the hierarchy: whether an
 * object is active and which scene owns it. A scene's objects_ list owns every object in it,
 * children included, while parent links only refer to them. Activity changes are reported to the
 * World before the children are visited, so a parent's callbacks come before those of its
 * children.
 */
#include "engine/core/GameObject.h"

#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// Room for RefreshActivity's copies of child lists, one per nesting depth (callbacks may set
// other objects active). A deque keeps each copy in place while deeper ones are added.
thread_local std::deque<std::vector<Transform*>> childCopies;
// How many copies are in use on this thread, and so the index of the next free one.
thread_local size_t refreshDepth = 0;
}  // namespace

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& world = World::Current();
    Scene* scene = parent ? parent->gameObject().scene_ : &world.activeScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* raw = owned.get();
    scene->objects_.push_back(std::move(owned));
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

// The transform is put in directly instead of through Attach, so it is the first component and the
// world isn't told of it.
GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        LogWarning("layer " + std::to_string(layer) + " is outside 0-31; '" + name_ +
                   "' keeps layer " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer and the list entry come first, so that OnComponentAdded and the world can
    // already reach the object and find the component on it.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    raw->OnComponentAdded();
    World::Current().ComponentAdded(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}

void GameObject::RefreshActivity() {
    const Transform* p = transform_->parent();
    const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // An unchanged result ends the walk, since the children depend on this value and their own
    // flag. Switching on a child of an inactive parent stops here: activeSelf_ is true, but the
    // object stays inactive until the parent's own refresh reaches it.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World::Current().ActivityChanged(*this, now);
    // Children may be added or removed by the callbacks above; walk a copy.
    if (childCopies.size() == refreshDepth) childCopies.emplace_back();
    std::vector<Transform*>& children = childCopies[refreshDepth];
    children = transform_->children();
    // Raised only after the copy is filled, so each nested refresh takes the next slot and leaves
    // this list alone while it is being walked.
    ++refreshDepth;
    for (Transform* child : children) child->gameObject().RefreshActivity();
    --refreshDepth;
}

void GameObject::MoveToScene(Scene* target) {
    if (scene_ == target) return;
    auto& from = scene_->objects_;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves to the target before the emptied slot is erased, so the object
            // itself stays alive and at the same address.
            target->objects_.push_back(std::move(*it));
            from.erase(it);
            break;
        }
    }
    scene_ = target;
    // Each descendant has its own entry in the old scene's list and must be moved one by one.
    for (Transform* child : transform_->children()) child->gameObject().MoveToScene(target);
}

}  // namespace eng
