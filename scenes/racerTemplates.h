#pragma once
// The racer templates ("Prefabs/Racer/Player", "Prefabs/Racer/Bot", "Prefabs/Racer/Boss")
// and the character models ("Prefabs/Characters/...") the settings' character rows name.
//
// A racer is its path-movement object (path movement, rigid body, collider, layer-18 ground
// sensor) with the racer object under it (racer controller, layer-10 body, effects), which
// holds the character model: the player's is built from the profile at start-up, a bot's
// comes with the template. Each racer gets its own copies of its set of mode assets
// (assets/modes/player*.json or bot*.json).
#include <string_view>

namespace kestrel {

class hero;

class racerTemplates {
  public:
    static constexpr const char* kPlayer = "Prefabs/Racer/Player";
    static constexpr const char* kBot = "Prefabs/Racer/Bot";
    static constexpr const char* kBoss = "Prefabs/Racer/Boss";

    static void Register();
    // Fills allStates with fresh copies of the mode assets "modes/<set>Bike" ... "<set>Swim".
    static void LoadModes(hero& racer, std::string_view set);
};

}  // namespace kestrel
