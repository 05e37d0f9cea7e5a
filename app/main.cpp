// Kestrelmark: window mode, or headless mode when asked or when there is no display.
#include <cstdio>
#include <cstdlib>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "scenes/sceneCatalog.h"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int RunHeadless() {
    eng::World world;
    world.LoadNow(kestrel::sceneCatalog::kFirstScene);
    constexpr float kFrame = 1.f / 60.f;
    constexpr int kFrames = 120;
    for (int i = 0; i < kFrames; ++i) world.Step(kFrame);
    std::printf("headless: scene=%s frames=%lld game-time=%.2fs objects=%zu\n",
                eng::Scenes::ActiveName().c_str(), static_cast<long long>(eng::Time::frameCount),
                eng::Time::time, world.activeScene().objectCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    eng::App::SetIdentity("Kestrel Studio", "kestrelmark", KESTREL_PROJECT_DIR);
    if (auto exitCode = eng::App::Parse(argc, argv)) return *exitCode;
    eng::Assets::SetRoot(eng::App::ProjectFolder() / "assets");
    kestrel::sceneCatalog::RegisterAll();

    if (!eng::App::IsHeadless() && !HasDisplay())
        std::fprintf(stderr, "no display found: running headless\n");
    return RunHeadless();
}
