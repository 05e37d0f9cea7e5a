// Building the pages of one level scene (HUD, start page, mode buttons with their rendered
// icons, tap gauge, lose and win pages) headless, as every level load does.
#include <benchmark/benchmark.h>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "scenes/levelPages.h"
#include "scenes/sceneCatalog.h"
#include "ui/uiManager.h"

static void LevelPagesBuild(benchmark::State& state) {
    eng::Assets::SetRoot(KESTREL_PROJECT_DIR "/assets");
    kestrel::sceneCatalog::RegisterAll();
    eng::LogCapture quiet;
    eng::World world;
    for (auto _ : state) {
        kestrel::uiManager* ui = kestrel::levelPages::Build();
        benchmark::DoNotOptimize(ui);
        eng::Destroy(&ui->gameObject());
        world.Step(1.f / 60.f);
    }
}
BENCHMARK(LevelPagesBuild)->Unit(benchmark::kMicrosecond);
