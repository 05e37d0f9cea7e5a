/*
 * A static front over one table of scene builders and the current world. Registering only stores a
 * builder; Load checks the name and then passes a request to the world, so no builder runs inside
 * these calls.
 */
#include "engine/core/Scenes.h"

#include "engine/core/Log.h"
#include "engine/core/NamedRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace eng {

namespace {
NamedRegistry<Scenes::Builder>& Registry() {
    // Built on first use, so registration works even from another file's static initialisers.
    static NamedRegistry<Scenes::Builder> registry;
    return registry;
}
}  // namespace

// Registering a name again replaces its earlier builder.
void Scenes::Register(std::string name, Builder builder) {
    Registry().Add(std::move(name), std::move(builder));
}

bool Scenes::IsRegistered(std::string_view name) { return Find(name) != nullptr; }

const Scenes::Builder* Scenes::Find(std::string_view name) { return Registry().Find(name); }

void Scenes::Clear() { Registry().Clear(); }

bool Scenes::Load(std::string name) {
    if (!IsRegistered(name)) {
        LogWarning("scene '" + name + "' is not registered; staying in '" + ActiveName() + "'");
        return false;
    }
    World::Current().RequestLoad(std::move(name));
    return true;
}

const std::string& Scenes::ActiveName() { return World::Current().activeScene().name(); }

void Scenes::DontDestroyOnLoad(GameObject* object) { World::Current().MarkPersistent(object); }

}  // namespace eng
