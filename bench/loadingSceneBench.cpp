// One visit of the start-up scene: build "Loading", read the save file, choose the level and
// ask for it (the level scene here is empty, so only the start-up part is measured).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/benchFolder.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "scenes/sceneCatalog.h"

static void LoadingSceneVisit(benchmark::State& state) {
    const auto folder = benchFolder::ForThisProcess("kestrel-bench-loading");
    std::filesystem::create_directories(folder);
    eng::Files::SetDataFolder(folder);
    eng::Assets::SetRoot(KESTREL_PROJECT_DIR "/assets");
    kestrel::sceneCatalog::RegisterAll();
    eng::Scenes::Register("Level 1", [] {});
    eng::LogCapture quiet;
    eng::World world;
    for (auto _ : state) {
        world.LoadNow(kestrel::sceneCatalog::kFirstScene);
        world.Step(1.f / 60.f);
        benchmark::DoNotOptimize(eng::Scenes::ActiveName().size());
    }
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadingSceneVisit)->Unit(benchmark::kMicrosecond);
