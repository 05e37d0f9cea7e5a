// The full level check: every level of the progression raced by every autopilot style on
// several seeds, printed as the table `--check-levels` prints. Counters: races run and levels
// that teach their hazards (all of them when the course tuning is right).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/benchFolder.h"
#include "devtools/levelCheck.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/levelProgressionSO.h"
#include "scenes/sceneCatalog.h"

static void LevelCheckSweep(benchmark::State& state) {
    const int seeds = static_cast<int>(state.range(0));
    const auto folder = benchFolder::ForThisProcess("kestrel-bench-level-check");
    eng::Assets::SetRoot(KESTREL_PROJECT_DIR "/assets");
    kestrel::sceneCatalog::RegisterAll();
    const auto progression = eng::Assets::Load<kestrel::levelProgressionSO>("LevelProgression");
    eng::LogCapture quiet;
    int teaching = 0;
    int races = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        eng::Files::SetDataFolder(folder);
        teaching = 0;
        std::printf("%s\n", kestrel::levelCheck::Header().c_str());
        for (const auto& entry : progression->sceneLevelsNames) {
            const auto row = kestrel::levelCheck::Check(entry.levelSceneName, seeds, 100);
            std::printf("%s\n", kestrel::levelCheck::Line(row).c_str());
            if (row.Teaches()) ++teaching;
            races += seeds * static_cast<int>(kestrel::levelCheck::kStyleCount);
        }
    }
    state.counters["races"] = races;
    state.counters["teaching_levels"] = teaching;
    state.counters["levels"] = static_cast<double>(progression->sceneLevelsNames.size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(LevelCheckSweep)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);
