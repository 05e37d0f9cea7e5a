#pragma once
// The vehicle templates ("Prefabs/Bike", "Prefabs/Surf", "Prefabs/Glider") and the model
// parts the upgrade and skin rows name.
namespace kestrel {

class vehicleTemplates {
  public:
    static constexpr const char* kBike = "Prefabs/Bike";
    static constexpr const char* kSurf = "Prefabs/Surf";
    static constexpr const char* kGlider = "Prefabs/Glider";
    // Upgrade looks per vehicle: "Prefabs/Bike/Wheels1" .. "Wheels10", each a step bigger.
    static constexpr int kUpgradeLooks = 10;
    // Skin icons that picture each vehicle (its first skin).
    static constexpr const char* kBikeTabIcon = "Sprites/Skins/BikeRed";
    static constexpr const char* kSurfTabIcon = "Sprites/Skins/SurfCoral";
    static constexpr const char* kGliderTabIcon = "Sprites/Skins/GliderSky";
    static void Register();
};

}  // namespace kestrel
