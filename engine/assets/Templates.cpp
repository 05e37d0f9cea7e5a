#include "engine/assets/Templates.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
    static std::map<std::string, Templates::Builder, std::less<>> registry;
    return registry;
}
}  // namespace

void Templates::Register(std::string name, Builder builder) {
    Registry()[std::move(name)] = std::move(builder);
}

bool Templates::IsRegistered(std::string_view name) { return Registry().contains(name); }

GameObject* Templates::Instantiate(std::string_view name, Transform* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        LogWarning("template '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    World& world = World::Current();
    world.BeginAwakeBatch();
    GameObject* root = it->second(parent);
    world.EndAwakeBatch();
    return root;
}

}  // namespace eng
