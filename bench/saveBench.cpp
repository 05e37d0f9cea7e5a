// What a save costs the frame (the call on the main thread, the disk work being the background
// writer's), against writing it on the spot; and reading a large save at scene start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <numeric>
#include <string>

#include "bench/benchFolder.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/myData.h"
#include "game/myDataFunc.h"
#include "scenes/sceneCatalog.h"

namespace {

std::filesystem::path BenchFolder(const char* name) {
    const auto folder = benchFolder::ForThisProcess(name);
    std::filesystem::create_directories(folder);
    return folder;
}

// A played profile: a few owned skins, as after some dozens of levels.
std::string PlayedProfile(int coins) {
    kestrel::myData d;
    d.mainLevel = 40;
    d.money = coins;
    d.allMoney = 90000 + coins;
    d.privacy = true;
    d.bikeSkinAvailable = {0, 3, 1, 5};
    d.surfSkinAvailable = {0, 2};
    d.gliderSkinAvailable = {0};
    return d.ToJson();
}

void SaveOffTheFrame(benchmark::State& state) {
    const auto folder = BenchFolder("kestrel-bench-save-background");
    const auto path = folder / "myData.json";
    int coins = 0;
    for (auto _ : state) kestrel::myDataFunc::SaveText(path, PlayedProfile(++coins));
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveOffTheFrame)->Unit(benchmark::kMicrosecond);

void SaveOnTheFrame(benchmark::State& state) {
    const auto folder = BenchFolder("kestrel-bench-save-synchronous");
    const auto path = folder / "myData.json";
    int coins = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::Files::WriteAtomic(path, PlayedProfile(++coins)));
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveOnTheFrame)->Unit(benchmark::kMicrosecond);

// A save just under the size limit, skin lists and all: read, parsed and checked as every
// scene start does.
void LoadLargeSave(benchmark::State& state) {
    const auto folder = BenchFolder("kestrel-bench-save-large");
    const auto path = folder / "myData.json";
    kestrel::myData big;
    big.bikeSkinAvailable.resize(static_cast<size_t>(state.range(0)));
    std::iota(big.bikeSkinAvailable.begin(), big.bikeSkinAvailable.end(), 0);
    const std::string text = big.ToJson();
    if (!eng::Files::WriteAtomic(path, text)) state.SkipWithError("cannot write the save");
    eng::LogCapture quiet;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kestrel::myDataFunc::LoadSave(path, kestrel::sceneCatalog::kNewPlayerProfile));
    state.counters["save_kb"] = static_cast<double>(text.size()) / 1024.0;
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadLargeSave)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
