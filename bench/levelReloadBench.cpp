// A level reload in an offscreen 540 x 960 window, as after a race: "Loading" is asked for,
// and the time runs until the next level's start page has been drawn (frames of 1/60 s,
// each presented and finished; "frames" counts them, the first one still of the old level).
// Headless and window, so the renderer's share shows.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>

#include "bench/gameSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "scenes/sceneCatalog.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

int framesDrawn = 0;

void Frame(eng::World& world, eng::Window* window) {
    ++framesDrawn;
    world.Step(kFrame);
    if (!window) return;
    window->Present();
    glFinish();
}

// Argument: 1 for the window.
void LevelReload(benchmark::State& state) {
    eng::LogCapture quiet;
    std::unique_ptr<eng::Window> window;
    if (state.range(0)) {
        window = benchSetup::OpenOffscreenWindow();
        if (!window) return state.SkipWithError("no offscreen window");
    }
    const auto folder = benchSetup::FreshGame("kestrel-bench-level-reload");
    {
        eng::World world;
        if (window) {
            world.GetOrCreateSystem<eng::Input>();
            world.GetOrCreateSystem<eng::Renderer>();
        }
        world.LoadNow(kestrel::sceneCatalog::kFirstScene);
        for (int i = 0; i < 30; ++i) Frame(world, window.get());
        framesDrawn = 0;
        for (auto _ : state) {
            world.RequestLoad(kestrel::sceneCatalog::kFirstScene);
            Frame(world, window.get());  // ends by loading "Loading"
            // "Loading" asks for the level; the level's first frame draws its start page.
            for (int i = 0;
                 i < 10 && eng::Scenes::ActiveName() == kestrel::sceneCatalog::kFirstScene; ++i)
                Frame(world, window.get());
            Frame(world, window.get());
        }
        state.counters["frames"] =
            benchmark::Counter(framesDrawn, benchmark::Counter::kAvgIterations);
        state.SetLabel(eng::Scenes::ActiveName());
    }
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}
BENCHMARK(LevelReload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
