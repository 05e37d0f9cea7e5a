#pragma once
// Registers every scene and template of the game with the engine.
namespace kestrel {

class sceneCatalog {
  public:
    // Name of the scene the game opens with.
    static constexpr const char* kFirstScene = "Boot";
    static void RegisterAll();
};

}  // namespace kestrel
