/*
 * Keeps a process-wide table from template names to builder functions and runs a builder for each
 * copy wanted. Instantiate looks the name up, then calls the builder inside an awake batch on the
 * current world. Discard serves InstantiateWith in the header when the finished root lacks the
 * wanted component.
 */
#include "engine/assets/Templates.h"

#include "engine/core/Log.h"
#include "engine/core/NamedRegistry.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace eng {

namespace {
NamedRegistry<Templates::Builder>& Registry() {
    static NamedRegistry<Templates::Builder> registry;
    return registry;
}
}  // namespace

void Templates::Register(std::string name, Builder builder) {
    Registry().Add(std::move(name), std::move(builder));
}

bool Templates::IsRegistered(std::string_view name) { return Registry().Find(name) != nullptr; }

void Templates::Clear() { Registry().Clear(); }

GameObject* Templates::Instantiate(std::string_view name, Transform* parent) {
    const Builder* builder = Registry().Find(name);
    if (!builder) {
        LogWarning("template '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    World& world = World::Current();
    // The begin and end calls must enclose the whole builder call, or components could wake before
    // their siblings and children exist.
    world.BeginAwakeBatch();
    GameObject* root = (*builder)(parent);
    world.EndAwakeBatch();
    return root;
}

GameObject* Templates::InstantiateIfRegistered(std::string_view name, Transform* parent) {
    // Checking first avoids the warning Instantiate logs for an unknown name.
    return IsRegistered(name) ? Instantiate(name, parent) : nullptr;
}

void Templates::Discard(GameObject& root, std::string_view name, const std::type_info& wanted) {
    LogWarning("template '" + std::string(name) + "' has no " + TypeName(wanted));
    root.SetActive(false);
    Destroy(&root);
}

}  // namespace eng
