// A whole headless race of the first level, from "Loading" to the decision and back, played by
// the autopilot, drawing nothing. The counter is game seconds per real second (the target is
// 400 or more).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "devtools/autopilot.h"
#include "devtools/headlessRace.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/render/Graphics.h"
#include "scenes/sceneCatalog.h"

static void HeadlessRaceLevel1(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "kestrel-bench-race";
    eng::Assets::SetRoot(KESTREL_PROJECT_DIR "/assets");
    kestrel::sceneCatalog::RegisterAll();
    kestrel::autopilot::UseInLevels(true);
    eng::Graphics::SetDrawing(false);
    eng::LogCapture quiet;
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::Files::DrainWrites();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        eng::Files::SetDataFolder(folder);
        eng::Random::Seed(1);
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        eng::World world;
        world.LoadNow("Loading");
        const auto result = kestrel::headlessRace::PlayNext(world);
        benchmark::DoNotOptimize(result.decided);
        realSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        gameSeconds += eng::Time::time;
    }
    state.counters["game_s_per_real_s"] = realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}
BENCHMARK(HeadlessRaceLevel1)->Unit(benchmark::kMillisecond);
