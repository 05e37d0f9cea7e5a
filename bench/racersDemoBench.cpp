// A whole headless race of the racers demo (three racers, about 25 s of game time at 60
// frames a second): the time per race says how much faster than real time a race runs.
#include <benchmark/benchmark.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/gameManager.h"
#include "scenes/racersDemoScene.h"
#include "scenes/sceneCatalog.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kRaceFrames = 25 * 60;

void DemoRace(benchmark::State& state) {
    eng::LogCapture quiet;
    eng::Assets::SetRoot(KESTREL_PROJECT_DIR "/assets");
    kestrel::sceneCatalog::RegisterAll();
    for (auto _ : state) {
        eng::World world;
        world.LoadNow(kestrel::racersDemoScene::kName);
        for (int frame = 0; frame < kRaceFrames; ++frame) world.Step(kFrame);
        benchmark::DoNotOptimize(kestrel::gameManager::Instance->myState);
    }
    state.counters["realTimeFactor"] =
        benchmark::Counter(kRaceFrames * kFrame * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(DemoRace)->Unit(benchmark::kMillisecond);

}  // namespace
