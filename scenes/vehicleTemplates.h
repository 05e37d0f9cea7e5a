#pragma once
// The vehicle templates ("Prefabs/Bike", "Prefabs/Surf", "Prefabs/Glider") and the model
// parts the upgrade and skin rows name.
namespace kestrel {

class vehicleTemplates {
  public:
    static constexpr const char* kBike = "Prefabs/Bike";
    static constexpr const char* kSurf = "Prefabs/Surf";
    static constexpr const char* kGlider = "Prefabs/Glider";
    // Layer of the course's floor, which a new surfboard is placed on.
    static constexpr int kFloorLayer = 8;

    static void Register();
};

}  // namespace kestrel
