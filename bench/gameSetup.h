#pragma once
// Set-up shared by the benchmarks that play the game: an offscreen window like the game's,
// and the game's assets and scenes over an empty save folder.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/benchFolder.h"
#include "engine/assets/Assets.h"
#include "engine/io/Files.h"
#include "engine/platform/Window.h"
#include "scenes/sceneCatalog.h"

namespace benchSetup {

// 540 x 960 through Mesa without a display, no vsync; null when none can be made.
inline std::unique_ptr<eng::Window> OpenOffscreenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::WindowOptions options;
    options.vsync = false;
    return eng::Window::Open(options);
}

// Empties the temporary save folder of that name and points the data folder at it, with the
// game's assets and scenes registered. Returns the folder, to remove at the end.
inline std::filesystem::path FreshGame(const std::string& name) {
    const auto folder = benchFolder::ForThisProcess(name);
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    eng::Files::SetDataFolder(folder);
    eng::Assets::SetRoot(KESTREL_PROJECT_DIR "/assets");
    kestrel::sceneCatalog::RegisterAll();
    return folder;
}

}  // namespace benchSetup
