/*
 * Loads a list of names and hands out random ones, warning both at load and at draw when the list
 * is empty.
 */
#include "game/nameGeneratorSO.h"

#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace kestrel {

std::string nameGeneratorSO::GenerateName() const {
    if (names.empty()) {
        eng::LogWarning("nameGenerator has no names");
        return {};
    }
    // The check above guarantees at least one index to draw.
    return names[eng::Random::Range(0, static_cast<int>(names.size()))];
}

void nameGeneratorSO::Read(eng::JsonReader& r) {
    if (r.Require("names", names) && names.empty()) r.Warn("names", "is empty");
}

}  // namespace kestrel
