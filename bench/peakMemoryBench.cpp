// Peak resident memory (VmHWM) of a race of the first level played by the autopilot: first
// headless, then in an offscreen 540 x 960 window with the renderer (the driver's memory
// counts). The peak is reset between the two through /proc/self/clear_refs; "peak_mb" is
// the process's peak during that race, "start_mb" what was resident when it began.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/gameSetup.h"
#include "devtools/autopilot.h"
#include "devtools/headlessRace.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/gameManager.h"

namespace {

// A "Vm..." line of /proc/self/status, in MB.
double StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    return 0.0;
}

bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

// As in the game's window: every frame presented through its frame loop (which waits for the
// GPU offscreen), so the driver's queue does not pile up.
void PlayPresented(eng::World& world, eng::Window& window) {
    eng::FrameLoop loop(window);
    using State = kestrel::gameManager::State;
    auto decided = [] {
        const kestrel::gameManager* game = kestrel::gameManager::Instance;
        return game && (game->myState == State::win || game->myState == State::loose);
    };
    const double began = eng::Time::time;
    while (!decided() && eng::Time::time - began < kestrel::headlessRace::kMaxRaceSeconds) {
        world.Step(kestrel::headlessRace::kFrame);
        loop.Present();
    }
}

void PlayRace(benchmark::State& state, bool window) {
    eng::LogCapture quiet;
    std::unique_ptr<eng::Window> shown;
    if (window) {
        shown = benchSetup::OpenOffscreenWindow();
        if (!shown) return state.SkipWithError("no offscreen window");
    }
    kestrel::autopilot::UseInLevels(true);
    std::filesystem::path folder;
    double start = 0.0;
    for (auto _ : state) {
        folder = benchSetup::FreshGame("kestrel-bench-peak-memory");
        eng::Random::Seed(1);
        if (!ResetPeak()) return state.SkipWithError("cannot reset the peak (clear_refs)");
        start = StatusMb("VmRSS");
        eng::World world;
        if (window) {
            world.GetOrCreateSystem<eng::Input>();
            world.GetOrCreateSystem<eng::Renderer>();
        }
        world.LoadNow("Loading");
        if (window)
            PlayPresented(world, *shown);
        else
            benchmark::DoNotOptimize(kestrel::headlessRace::PlayNext(world).decided);
    }
    state.counters["start_mb"] = start;
    state.counters["peak_mb"] = StatusMb("VmHWM");
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}

void HeadlessRacePeak(benchmark::State& state) { PlayRace(state, false); }
void WindowRacePeak(benchmark::State& state) { PlayRace(state, true); }

}  // namespace

// Headless first: the window's driver stays loaded once opened.
BENCHMARK(HeadlessRacePeak)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowRacePeak)->Iterations(1)->Unit(benchmark::kMillisecond);
