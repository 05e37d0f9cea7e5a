#pragma once
// Builds the start-up scene "Loading": the save file handler, the loader and the app-wide
// analytics record and ad manager, with the loading screen.
#include <functional>

namespace kestrel {

class loadingScene {
  public:
    static constexpr const char* kName = "Loading";
    static void Build();
    // Called at the end of every build when set: the tools above the content (the page
    // autopilot) join the start-up scene this way, so the content never names them.
    static inline std::function<void()> onBuilt;
    // The tester menu made at the end of every build when its template is registered.
    static constexpr const char* kTesterMenu = "Prefabs/UI/HiddenMenu";
};

}  // namespace kestrel
