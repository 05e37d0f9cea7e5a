// Memory of races of the first levels played by the autopilot, each measurement in a fresh child
// process that does what the game does: headless, or in an offscreen 540 x 960 window with the
// renderer (the driver's memory counts), with the game's caches in its data folder.
//   peak_mb       the process's peak resident memory (VmHWM)
//   start_mb      what was resident before the window opened
//   game_heap_mb  the peak of what the game itself held on the heap (Bullet's included; the GL
//                 driver's, LLVM's and the system libraries' allocations left out)
//   files_mb      of the resident memory at the end, the mapped files (the libraries' code,
//                 LLVM's the most: a floor the game does not choose)
// WindowRacePeak is a first start (an empty data folder); WindowRacePeakReturning starts again
// on the caches a first start left (glyphs, GL programs, icons), as a returning player does,
// with the save removed so it races the first level again. WindowThreeRaces plays three levels
// in a row and shows after each race (once the autopilot has left the level) what stays:
// rss_N, heap_N (the game's) and malloc_N (everything malloc hands out, the driver's included);
// growth_mb and heap_growth_mb are race 3's less race 1's, which must not grow level after level.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench/gameHeapCounter.h"
#include "bench/gameSetup.h"
#include "devtools/autopilot.h"
#include "devtools/headlessRace.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeapPolicy.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Font.h"
#include "scenes/modelIcon.h"

namespace {

constexpr int kMaxRaces = 3;

// What a child measured; plain numbers, sent back through a pipe.
struct RaceMemory {
    bool ok = false;
    double startMb = 0.0, peakMb = 0.0, filesMb = 0.0, gameHeapMb = 0.0;
    std::array<double, kMaxRaces> rss{}, heap{}, inUse{};
};

// A "Vm..." or "Rss..." line of /proc/self/status, in MB.
double StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    return 0.0;
}

double Mb(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// What malloc has handed out and not had back, from its heap and mapped on their own.
double MallocInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return Mb(static_cast<long long>(info.uordblks + info.hblkhd));
}

void UseCaches(const std::filesystem::path& folder) {
    eng::Font::UseCacheFolder(folder);
    eng::Shader::UseCacheFolder(folder);
    kestrel::modelIcon::UseCacheFolder(folder);
}

// Races in a row from "Loading", each frame presented through the game's frame loop when there
// is a window (which waits for the GPU offscreen, so the driver's queue does not pile up).
RaceMemory Play(const std::filesystem::path& folder, bool window, int races) {
    eng::HeapPolicy::Apply();  // as the game's main does
    eng::LogCapture quiet;
    gameHeap::CountBulletHeap();
    RaceMemory m;
    m.startMb = StatusMb("VmRSS");
    gameHeap::TakePeak();
    std::unique_ptr<eng::Window> shown;
    std::unique_ptr<eng::FrameLoop> loop;
    if (window) {
        shown = benchSetup::OpenOffscreenWindow();
        if (!shown) return m;
        loop = std::make_unique<eng::FrameLoop>(*shown);
    }
    const std::function<void()> present = [&] { loop->Present(); };
    UseCaches(folder);
    kestrel::autopilot::UseInLevels(true);
    eng::Random::Seed(1);
    bool allDecided = true;
    {
        eng::World world;
        if (window) {
            world.GetOrCreateSystem<eng::Input>();
            world.GetOrCreateSystem<eng::Renderer>();
        }
        world.LoadNow("Loading");
        for (int race = 0; race < races; ++race) {
            const auto r = kestrel::headlessRace::PlayNext(world, loop ? present : nullptr);
            allDecided = allDecided && r.decided;
            m.rss[race] = StatusMb("VmRSS");
            m.heap[race] = Mb(gameHeap::live.load());
            m.inUse[race] = MallocInUseMb();
        }
    }
    m.peakMb = StatusMb("VmHWM");
    m.gameHeapMb = Mb(gameHeap::TakePeak());
    m.filesMb = StatusMb("RssFile");
    // As the game leaves them at its end, for a returning start.
    eng::Font::SaveCaches();
    eng::Shader::SaveCache();
    kestrel::modelIcon::SaveCache();
    eng::Files::DrainWrites();
    m.ok = allDecided;
    return m;
}

// Play in a fresh child process: the peak is that process's alone.
RaceMemory PlayInChild(const std::filesystem::path& folder, bool window, int races) {
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        const RaceMemory m = Play(folder, window, races);
        const bool written = write(pipeEnds[1], &m, sizeof m) == sizeof m;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    RaceMemory m;
    if (read(pipeEnds[0], &m, sizeof m) != sizeof m) m.ok = false;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return m;
}

void Measure(benchmark::State& state, bool window, int races, bool returning) {
    const auto folder = benchSetup::FreshGame("kestrel-bench-peak-memory");
    if (returning) {  // a start before, whose caches stay and whose progress goes
        if (!PlayInChild(folder, window, 1).ok) return state.SkipWithError("the first start");
        std::filesystem::remove(eng::Files::DataPath("myData.json"));
    }
    RaceMemory m;
    for (auto _ : state) m = PlayInChild(folder, window, races);
    std::filesystem::remove_all(folder);
    if (!m.ok) return state.SkipWithError("no window, or a race was left undecided");
    state.counters["start_mb"] = m.startMb;
    state.counters["peak_mb"] = m.peakMb;
    state.counters["game_heap_mb"] = m.gameHeapMb;
    state.counters["files_mb"] = m.filesMb;
    if (races < 2) return;
    for (int race = 0; race < races; ++race) {
        const std::string n = std::to_string(race + 1);
        state.counters["rss_" + n] = m.rss[race];
        state.counters["heap_" + n] = m.heap[race];
        state.counters["malloc_" + n] = m.inUse[race];
    }
    state.counters["growth_mb"] = m.rss[races - 1] - m.rss[0];
    state.counters["heap_growth_mb"] = m.heap[races - 1] - m.heap[0];
}

void HeadlessRacePeak(benchmark::State& state) { Measure(state, false, 1, false); }
void WindowRacePeak(benchmark::State& state) { Measure(state, true, 1, false); }
void WindowRacePeakReturning(benchmark::State& state) { Measure(state, true, 1, true); }
void WindowThreeRaces(benchmark::State& state) { Measure(state, true, kMaxRaces, false); }

}  // namespace

BENCHMARK(HeadlessRacePeak)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowRacePeak)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowRacePeakReturning)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowThreeRaces)->Iterations(1)->Unit(benchmark::kMillisecond);
