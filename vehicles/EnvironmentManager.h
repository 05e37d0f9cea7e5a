#pragma once
// Publishes the level's wind and grass settings as global shader values every frame, so every
// wind material (plants, grass) sways with the same field; "_WINDDEBUGVIEW_ON" paints that
// field instead of the plants' colours while showWind is on. The globals stay as last
// published when the manager goes (the next level's manager overwrites them).
#include "engine/core/Behaviour.h"

namespace kestrel {

class EnvironmentManager : public eng::Behaviour {
  public:
    static constexpr const char* kWindDebugKeyword = "_WINDDEBUGVIEW_ON";

    float baseWindPower = 3.f;
    float baseWindSpeed = 1.f;
    float burstsPower = 0.5f;
    float burstsSpeed = 5.f;
    float burstsScale = 10.f;
    float microPower = 0.1f;
    float microSpeed = 1.f;
    float microFrequency = 3.f;
    float renderDistance = 30.f;  // metres from the camera where grass is gone
    bool showWind = false;

    void Update() override;
};

}  // namespace kestrel
