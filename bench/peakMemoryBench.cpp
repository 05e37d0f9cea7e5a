// Memory of races of the first levels played by the autopilot: first headless, then in an
// offscreen 540 x 960 window with the renderer (the driver's memory counts).
//   peak_mb       the process's peak resident memory (VmHWM) during the races; the peak is reset
//                 through /proc/self/clear_refs when they begin
//   start_mb      what was resident when they began
//   game_heap_mb  the peak of what the game itself held on the heap (Bullet's included; the GL
//                 driver's, LLVM's and the system libraries' allocations left out)
//   files_mb      of peak_mb's kind, the mapped files resident at the end (the libraries' code,
//                 LLVM's the most: a floor the game does not choose)
// WindowThreeRaces plays three levels in a row and shows after each race (once the autopilot
// has left the level) what stays: rss_N and heap_N; growth_mb and heap_growth_mb are race 3's
// less race 1's, which must not grow level after level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/gameHeapCounter.h"
#include "bench/gameSetup.h"
#include "devtools/autopilot.h"
#include "devtools/headlessRace.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace {

// A "Vm..." or "Rss..." line of /proc/self/status, in MB.
double StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    return 0.0;
}

double Mb(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

// Races in a row from "Loading", each frame presented through the game's frame loop when there
// is a window (which waits for the GPU offscreen, so the driver's queue does not pile up).
void PlayRaces(benchmark::State& state, bool window, int races) {
    eng::LogCapture quiet;
    gameHeap::CountBulletHeap();
    std::unique_ptr<eng::Window> shown;
    if (window) {
        shown = benchSetup::OpenOffscreenWindow();
        if (!shown) return state.SkipWithError("no offscreen window");
    }
    std::unique_ptr<eng::FrameLoop> loop;
    if (shown) loop = std::make_unique<eng::FrameLoop>(*shown);
    const std::function<void()> present = [&] { loop->Present(); };
    kestrel::autopilot::UseInLevels(true);
    std::filesystem::path folder;
    double start = 0.0;
    std::vector<double> rss, heap;
    bool allDecided = true;
    for (auto _ : state) {
        folder = benchSetup::FreshGame("kestrel-bench-peak-memory");
        eng::Random::Seed(1);
        if (!ResetPeak()) return state.SkipWithError("cannot reset the peak (clear_refs)");
        start = StatusMb("VmRSS");
        gameHeap::TakePeak();
        eng::World world;
        if (window) {
            world.GetOrCreateSystem<eng::Input>();
            world.GetOrCreateSystem<eng::Renderer>();
        }
        world.LoadNow("Loading");
        for (int race = 0; race < races; ++race) {
            const auto r = kestrel::headlessRace::PlayNext(world, loop ? present : nullptr);
            allDecided = allDecided && r.decided;
            rss.push_back(StatusMb("VmRSS"));
            heap.push_back(Mb(gameHeap::live.load()));
        }
    }
    if (!allDecided) state.SkipWithError("a race was left undecided");
    state.counters["start_mb"] = start;
    state.counters["peak_mb"] = StatusMb("VmHWM");
    state.counters["game_heap_mb"] = Mb(gameHeap::TakePeak());
    state.counters["files_mb"] = StatusMb("RssFile");
    if (races > 1) {
        for (int race = 0; race < races; ++race) {
            state.counters["rss_" + std::to_string(race + 1)] = rss[race];
            state.counters["heap_" + std::to_string(race + 1)] = heap[race];
        }
        state.counters["growth_mb"] = rss.back() - rss.front();
        state.counters["heap_growth_mb"] = heap.back() - heap.front();
    }
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}

void HeadlessRacePeak(benchmark::State& state) { PlayRaces(state, false, 1); }
void WindowRacePeak(benchmark::State& state) { PlayRaces(state, true, 1); }
void WindowThreeRaces(benchmark::State& state) { PlayRaces(state, true, 3); }

}  // namespace

// Headless first: the window's driver stays loaded once opened.
BENCHMARK(HeadlessRacePeak)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowRacePeak)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowThreeRaces)->Iterations(1)->Unit(benchmark::kMillisecond);
