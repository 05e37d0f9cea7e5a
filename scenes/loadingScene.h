#pragma once
// Builds the start-up scene "Loading": the save file handler, the loader and the app-wide
// analytics record and ad manager, with the loading screen.
namespace kestrel {

class loadingScene {
  public:
    static constexpr const char* kName = "Loading";
    static void Build();
};

}  // namespace kestrel
