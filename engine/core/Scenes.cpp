#include "engine/core/Scenes.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace eng {

namespace {
std::map<std::string, Scenes::Builder, std::less<>>& Registry() {
    static std::map<std::string, Scenes::Builder, std::less<>> registry;
    return registry;
}
}  // namespace

void Scenes::Register(std::string name, Builder builder) {
    Registry()[std::move(name)] = std::move(builder);
}

bool Scenes::IsRegistered(std::string_view name) { return Find(name) != nullptr; }

const Scenes::Builder* Scenes::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

void Scenes::Load(std::string name) {
    if (!IsRegistered(name)) {
        LogWarning("scene '" + name + "' is not registered; staying in '" + ActiveName() + "'");
        return;
    }
    World::Current().RequestLoad(std::move(name));
}

const std::string& Scenes::ActiveName() { return World::Current().activeScene().name(); }

void Scenes::DontDestroyOnLoad(GameObject* object) { World::Current().MarkPersistent(object); }

}  // namespace eng
