#pragma once
// The vehicle templates ("Prefabs/Bike", "Prefabs/Surf", "Prefabs/Glider") and the model
// parts the upgrade and skin rows name.
namespace kestrel {

class vehicleTemplates {
  public:
    static constexpr const char* kBike = "Prefabs/Bike";
    static constexpr const char* kSurf = "Prefabs/Surf";
    static constexpr const char* kGlider = "Prefabs/Glider";
    // Layer of the finish area's floor; a new surfboard is placed on it or on the course's.
    static constexpr int kFloorLayer = 8;
    // Skin icons that picture each vehicle (its first skin).
    static constexpr const char* kBikeTabIcon = "Sprites/Skins/BikeRed";
    static constexpr const char* kSurfTabIcon = "Sprites/Skins/SurfCoral";
    static constexpr const char* kGliderTabIcon = "Sprites/Skins/GliderSky";
    // Layer of a wreck's colliders. Wrecks land on the floor, hit rocks, blocks and each
    // other, but never touch a racer: its path-movement collider and a bot's ragdoll (layer
    // 0), its body (10), the player's ragdoll (15) or its ground sensor (18).
    static constexpr int kWreckLayer = 11;

    // The collision matrix of the current world for wrecks; every vehicle build sets it.
    static void KeepWrecksFromRacers();

    static void Register();
};

}  // namespace kestrel
