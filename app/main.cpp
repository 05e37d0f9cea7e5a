// Kestrelmark: window mode, or headless mode when asked or when there is no display.
#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "devtools/devtoolsCatalog.h"
#include "devtools/headlessRace.h"
#include "devtools/levelCheck.h"
#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeapPolicy.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/NoiseTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/ui/Font.h"
#include "game/playerSettings.h"
#include "scenes/modelIcon.h"
#include "scenes/sceneCatalog.h"
#include "services/analyticsSdk.h"
#include "services/localServicesSO.h"
#include "services/soundManager.h"

namespace {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (wayland && *wayland) || (driver && *driver);
}

std::string FirstScene() { return eng::App::Value("scene", kestrel::sceneCatalog::kFirstScene); }

// One game per data folder: a second one would write over the first one's saves.
bool LockDataFolder(bool window) {
    if (kestrel::headlessRace::LockDataFolder()) return true;
    if (window)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kestrelmark",
                                 kestrel::headlessRace::AlreadyRunning().c_str(), nullptr);
    return false;
}

// What was made once and is kept beside the save, for a quicker next start.
void UseCaches(const std::filesystem::path& folder) {
    eng::Font::UseCacheFolder(folder);
    eng::Shader::UseCacheFolder(folder);
    kestrel::modelIcon::UseCacheFolder(folder);
}

void SaveCachesAndDrain() {
    eng::Font::SaveCaches();
    eng::Shader::SaveCache();
    kestrel::modelIcon::SaveCache();
    eng::Files::DrainWrites();
}

// The system may end an app it has sent to the background without a word: the saves asked
// for so far reach the disk as it goes there.
struct savesOnHide {
    void ShownChanged(bool shown) {
        if (!shown) SaveCachesAndDrain();
    }
};

// The autopilot's races or the level check, or with --scene that scene stepped for two
// seconds.
int RunHeadless() {
    eng::Graphics::SetDrawing(false);
    kestrel::soundManager::SetHeard(false);
    if (eng::App::Has("check-levels")) return kestrel::levelCheck::Run();
    if (!eng::App::Has("scene")) return kestrel::headlessRace::Run();
    if (!LockDataFolder(false)) return 1;
    eng::World world;
    world.LoadNow(FirstScene());
    constexpr float kFrame = 1.f / 60.f;
    constexpr int kFrames = 120;
    for (int i = 0; i < kFrames; ++i) world.Step(kFrame);
    eng::Files::DrainWrites();
    std::printf("headless: scene=%s frames=%lld game-time=%.2fs objects=%zu\n",
                eng::Scenes::ActiveName().c_str(), static_cast<long long>(eng::Time::frameCount),
                eng::Time::time, world.activeScene().objectCount());
    return 0;
}

// Until the window closes; with --screenshot, steps fixed 1/60 s frames up to --at seconds,
// saves that frame and stops.
int RunWindow(eng::Window& window) {
    eng::World world;
    world.GetOrCreateSystem<eng::Input>();
    world.GetOrCreateSystem<eng::Renderer>();
    // The player's sound, vibration and graphics choices, before the first sound or frame.
    kestrel::playerSettings::LoadCurrent();
    // After the settings, which start the game controllers: SDL's subsystems start one at a
    // time. No device: the game plays silent.
    eng::Audio::Get().OpenInBackground();
    world.LoadNow(FirstScene());
    eng::FrameLoop loop(window);
    if (eng::App::Has("screenshot")) {
        const double shotAt = std::max(0.f, eng::App::FloatValue("at", 0.f));
        for (;;) {
            world.Step(1.f / 60.f);
            if (eng::Time::unscaledTime + 1e-6 >= shotAt)
                return eng::Screenshot::Save(window, eng::App::Value("screenshot")) ? 0 : 1;
            loop.Present();
        }
    }
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one turn per animation frame. The call never returns, and
    // what lives on this stack (the world, the loop) stays for as long as the page.
    struct frameTurn {
        eng::FrameLoop& loop;
        eng::World& world;
    } turn{loop, world};
    emscripten_set_main_loop_arg(
        [](void* state) {
            auto* t = static_cast<frameTurn*>(state);
            t->loop.Turn(t->world);
        },
        &turn, 0, true);
#endif
    while (!window.closeRequested()) loop.Turn(world);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    eng::HeapPolicy::Apply();
    eng::App::SetIdentity("Kestrel Studio", "kestrelmark", KESTREL_PROJECT_DIR);
    eng::App::AddFlag("scene", "NAME", "open this scene instead of the first one");
    eng::App::AddFlag("screenshot", "FILE.png", "save one frame as a PNG and exit");
    eng::App::AddFlag("at", "SECONDS", "when --screenshot takes its frame (default 0)");
    eng::App::AddFlag("autoplay", "", "the autopilot plays the races in the window");
    eng::App::AddFlag("wind-view", "", "levels paint the wind's strength on plants and grass");
    kestrel::headlessRace::AddFlags();
    kestrel::localServicesSO::AddFlags();
    kestrel::levelCheck::AddFlags();
    if (auto exitCode = eng::App::Parse(argc, argv)) return *exitCode;
    eng::SetLogVerbose(eng::App::Has("verbose"));
    eng::Assets::SetRoot(eng::App::ProjectFolder() / "assets");
    kestrel::sceneCatalog::RegisterAll();
    kestrel::devtoolsCatalog::RegisterAll();
    if (!eng::Scenes::IsRegistered(FirstScene())) {
        std::fprintf(stderr, "unknown scene: %s\n", FirstScene().c_str());
        return 2;
    }

    if (eng::App::IsHeadless()) return RunHeadless();
    if (eng::App::Has("autoplay") && !kestrel::headlessRace::ChoosePilot()) return 2;
    if (!HasDisplay()) {
        if (!eng::App::Has("screenshot")) {
            std::fprintf(stderr, "no display found: running headless\n");
            return RunHeadless();
        }
        // A screenshot needs no display: Mesa renders offscreen.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // Made while the window and its context open.
    kestrel::soundManager::PrepareInBackground();
    eng::NoiseTexture::PrepareCloudsInBackground();
    eng::Font::PrepareInBackground(eng::Files::DataFolder());
    auto window = eng::Window::Open({.title = "Kestrelmark"});
    if (!window) {
        std::fprintf(stderr, "no window could be opened: running headless\n");
        return eng::App::Has("screenshot") ? 1 : RunHeadless();
    }
    // The autopilot's progress stays out of the player's own save.
    const std::filesystem::path scratch = eng::App::Has("autoplay")
                                              ? kestrel::headlessRace::UseScratchDataFolder()
                                              : std::filesystem::path();
    if (!LockDataFolder(true)) return 1;
    UseCaches(eng::Files::DataFolder());
    if (eng::App::Has("autoplay") && eng::App::Has("level") &&
        !kestrel::headlessRace::ChooseLevel(eng::App::Value("level"))) {
        std::fprintf(stderr, "no level named '%s' in the progression\n",
                     eng::App::Value("level").c_str());
        return 2;
    }
    savesOnHide drainOnHide;
    eng::Window::OnShownChanged.Subscribe(&drainOnHide, &savesOnHide::ShownChanged);
    const int code = RunWindow(*window);
    eng::Audio::Get().Close();
    eng::Window::OnShownChanged.Unsubscribe(&drainOnHide, &savesOnHide::ShownChanged);
    kestrel::analyticsSdk::Shutdown();
    SaveCachesAndDrain();
    eng::CloseLogFile();
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return code;
}
