/*
 * Holds one map for the whole program from a name to its builder and the sprite last drawn. Get
 * runs the builder when there is no sprite yet or the window's context generation has moved on,
 * and otherwise shares the stored one.
 */
#include "engine/ui/SpriteCatalog.h"

#include <cstdint>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace eng {

namespace {
struct Entry {
    SpriteCatalog::Builder builder;
    std::shared_ptr<Sprite> drawn;
    uint32_t generation = 0;
};

std::map<std::string, Entry, std::less<>>& Catalog() {
    // Created on first use, so registering from static initialisers works in any order.
    static std::map<std::string, Entry, std::less<>> catalog;
    return catalog;
}
}  // namespace

void SpriteCatalog::Register(std::string name, Builder builder) {
    Catalog()[std::move(name)] = Entry{std::move(builder), nullptr, 0};
}

bool SpriteCatalog::IsRegistered(std::string_view name) {
    return Catalog().find(name) != Catalog().end();
}

std::shared_ptr<Sprite> SpriteCatalog::Get(std::string_view name) {
    auto it = Catalog().find(name);
    if (it == Catalog().end()) {
        LogWarning("no sprite named " + std::string(name));
        return nullptr;
    }
    Entry& entry = it->second;
    const uint32_t generation = Window::ContextGeneration();
    // A builder that returned null is run again on the next call.
    if (!entry.drawn || entry.generation != generation) {
        entry.drawn = entry.builder();
        entry.generation = generation;
    }
    return entry.drawn;
}

}  // namespace eng
