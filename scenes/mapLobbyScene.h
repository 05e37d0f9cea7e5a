#pragma once
// Builds "Map Lobby": the island strip of levels over the sea, seen from above and behind on a
// portrait screen, with its island and arrow templates and the back button. Opened from the
// race HUD's map button; back returns to "Loading".
namespace kestrel {

class mapLobbyScene {
  public:
    static constexpr const char* kName = "Map Lobby";
    static constexpr const char* kTutorialIsland = "Map/Tutorial Island";
    static constexpr const char* kIsland1 = "Map/Island 1";
    static constexpr const char* kIsland2 = "Map/Island 2";
    static constexpr const char* kIsland3 = "Map/Island 3";
    static constexpr const char* kArrow = "Map/Arrow";
    // The scene and its templates.
    static void Register();
    static void Build();
};

}  // namespace kestrel
