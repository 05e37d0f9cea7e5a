// Frames of the first level's race, played by the autopilot offscreen at 540 x 960 under each
// render preset.
// RaceFrame is the game's own frame: world.Step and FrameLoop::Present, nothing waited for in
// between, so with one frame in flight the GPU (the software rasteriser's threads) draws frame N
// while the calling thread runs frame N+1's logic and draw submission; its time is the frame's
// period in that steady state. "main_cpu_ms" is the calling thread's CPU time per frame, of it
// "logic_ms" (wall: input, behaviours, physics, tweens, all before the first renderer),
// "render3d_main_cpu_ms" the 3D pass (our draw submission and the driver's vertex shading,
// clipping, triangle setup and binning) and "ui_main_cpu_ms" the canvases (layout, mesh build,
// upload, draw submission); "present_ms" is the present, which waits for the frame before;
// "latency_ms" runs from a frame's start to its fence seen signalled (looked at in the next
// frame's marks, so at most one mark late). "logic_blocked_ms", "render3d_blocked_ms",
// "ui_blocked_ms" and "present_blocked_ms" are the calling thread's time blocked in each part
// (waits in the driver: wall time less its CPU time and its time waiting for a CPU, so the
// machine's load does not add to them). "cpu_ms" adds up the CPU time of all threads.
// RaceFrameSplit waits for the GPU (glFinish) after the 3D pass and after the present, which the
// game does not, to split the frame's wall time into "logic_ms", "render3d_ms", "ui_ms" and
// "present_ms", with "render3d_cpu_ms" and "ui_cpu_ms" the CPU time of all threads in each.
// Both show what a race frame draws and allocates: "triangles" and "shadow_triangles" count what
// the camera passes and the shadow maps draw; "ground_lit_batches" the draws that read the
// ground's baked static shadows (soft shadows only) instead of tapping the cached map;
// "covered_rows" the rows at the bottom that the ad banner hides and the camera passes leave out;
// "logic_news" and "render_news" count operator new calls per frame in those parts (the driver's
// C mallocs are not seen), "bullet_allocs" the physics engine's own allocations (shapes,
// broadphase proxies, contact caches). "ui_pixels", "ui_draws" and "ui_vertices" count what the
// canvas pass draws per race frame, "ui_upload_kb" what of it was sent to the GPU. RaceCanvas
// times that canvas pass alone.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "bench/allocationCounter.h"
#include "bench/gameSetup.h"
#include "bench/uiCounters.h"
#include "devtools/autopilot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/GpuFence.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasSystem.h"
#include "game/gameManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

// CPU time of all the process's threads (the software rasteriser's too), in ms.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// How long the calling thread has waited for a CPU while it could run (which the machine's
// load adds), in ms; with its wall and CPU time, what is left is the time it was blocked in a
// wait. From the scheduler's count for the thread that first asks (kept open, read without an
// allocation); 0 where there is none.
double ThreadRunQueueMs() {
    static const int schedule = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    char text[96] = {};
    if (schedule < 0 || pread(schedule, text, sizeof text - 1, 0) <= 0) return 0.0;
    char* afterOnCpu = nullptr;
    std::strtod(text, &afterOnCpu);
    return std::strtod(afterOnCpu, nullptr) * 1e-6;
}

// CPU time of the calling thread alone, in ms.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Watches a frame's fence: when it was first seen passed.
struct FenceWatch {
    eng::GpuFence fence;
    Clock::time_point frameStart;
    Clock::time_point passedAt;
    bool seen = true;

    void Look(Clock::time_point now) {
        if (!seen && fence.Passed()) {
            passedAt = now;
            seen = true;
        }
    }
};

// What the calling thread has done and used up to a point of the frame.
struct FramePoint {
    Clock::time_point at;
    double cpu = 0.0;  // all threads'
    double threadCpu = 0.0;
    double runQueue = 0.0;
    long news = 0;
    long bulletNews = 0;

    static FramePoint Now() {
        FramePoint p;
        p.at = Clock::now();
        p.cpu = ProcessCpuMs();
        p.threadCpu = ThreadCpuMs();
        p.runQueue = ThreadRunQueueMs();
        p.news = allocations.load(std::memory_order_relaxed);
        p.bulletNews = bulletAllocations.load(std::memory_order_relaxed);
        return p;
    }
};

// The calling thread's time blocked between two points, in ms.
double Blocked(const FramePoint& from, const FramePoint& to) {
    return Ms(to.at - from.at) - (to.threadCpu - from.threadCpu) - (to.runQueue - from.runQueue);
}

// Marks a point of the frame: at the first input hook, or in the render hooks at its order. A
// finishing mark first waits for the GL work queued so far. Each mark looks at the last frame's
// fence.
class FrameMark : public eng::System, public FramePoint {
  public:
    FrameMark(int order, bool atFrameStart, bool finishing = false)
        : order_(order), atFrameStart_(atFrameStart), finishing_(finishing) {}
    int order() const override { return order_; }
    void BeginFrame() override {
        if (atFrameStart_) Mark();
    }
    void Render() override {
        if (atFrameStart_) return;
        if (finishing_) glFinish();
        Mark();
    }
    FenceWatch* watch = nullptr;

  private:
    void Mark() {
        static_cast<FramePoint&>(*this) = Now();
        if (watch) watch->Look(at);
    }
    int order_;
    bool atFrameStart_;
    bool finishing_;
};

bool Racing() {
    return kestrel::gameManager::Instance &&
           kestrel::gameManager::Instance->myState == kestrel::gameManager::State::play;
}

// Loads the game and plays into the first level's race, and a second of it so shaders and
// meshes are warm; false when the race did not start.
bool PlayIntoRace(eng::World& world, eng::FrameLoop& loop) {
    world.LoadNow("Loading");
    while (!Racing() && eng::Time::time < 30.0) {
        world.Step(kFrame);
        loop.Present();
    }
    for (int i = 0; i < 60; ++i) {
        world.Step(kFrame);
        loop.Present();
    }
    return Racing();
}

void CountCanvas(benchmark::State& state, const benchUi::Counts& canvas, double frames) {
    state.counters["ui_pixels"] = canvas.pixels / frames;
    state.counters["ui_draws"] = canvas.draws / frames;
    state.counters["ui_vertices"] = canvas.vertices / frames;
}

// The four marks of a frame: its start, the end of logic, the end of the 3D pass (before the
// canvases) and the end of the canvases.
struct FrameMarks {
    explicit FrameMarks(bool finishing)
        : start(-1000000, true),
          logicDone(-1000000, false, finishing),
          rendered(150, false, finishing),
          uiDone(1000000, false, finishing) {}
    std::array<FrameMark*, 4> all() { return {&start, &logicDone, &rendered, &uiDone}; }
    FrameMark start, logicDone, rendered, uiDone;
};

// What a race frame draws and allocates, summed over race frames, shown as means.
struct FrameContent {
    double triangles = 0.0, shadowTriangles = 0.0, uploaded = 0.0;
    long logicNews = 0, renderNews = 0, bulletNews = 0;
    benchUi::Counts canvas;

    void Add(const FrameMarks& marks, const eng::Renderer& renderer,
             const eng::CanvasSystem& canvasSystem, const eng::Window& window) {
        triangles += static_cast<double>(renderer.lastFrame().triangles);
        shadowTriangles += static_cast<double>(renderer.lastFrame().shadowTriangles);
        logicNews += marks.logicDone.news - marks.start.news;
        renderNews += marks.uiDone.news - marks.logicDone.news;
        bulletNews += marks.uiDone.bulletNews - marks.start.bulletNews;
        const benchUi::Counts frame =
            benchUi::Count(canvasSystem.lastMesh(), glm::vec2(window.drawableSize()));
        uploaded += static_cast<double>(canvasSystem.lastUploadBytes());
        canvas.pixels += frame.pixels;
        canvas.draws += frame.draws;
        canvas.vertices += frame.vertices;
    }

    void Show(benchmark::State& state, const eng::Renderer& renderer, double frames) const {
        state.counters["triangles"] = triangles / frames;
        state.counters["shadow_triangles"] = shadowTriangles / frames;
        state.counters["logic_news"] = static_cast<double>(logicNews) / frames;
        state.counters["render_news"] = static_cast<double>(renderNews) / frames;
        state.counters["bullet_allocs"] = static_cast<double>(bulletNews) / frames;
        CountCanvas(state, canvas, frames);
        state.counters["ui_upload_kb"] = uploaded / 1024.0 / frames;
        state.counters["batches"] = renderer.lastFrame().batches;
        state.counters["shadow_batches"] = renderer.lastFrame().shadowBatches;
        state.counters["ground_lit_batches"] = renderer.lastFrame().groundLitBatches;
        state.counters["covered_rows"] = renderer.lastFrame().coveredRows;
        state.counters["meshes"] = renderer.lastFrame().instances;
        state.SetLabel(renderer.preset()->name);
    }
};

// The first level's race under the preset of the bench's argument (0 Low, 1 Medium, 2 High),
// with the frame marks in the world; runs `measure` on the race and cleans up after.
template <class Measure>
void RunRace(benchmark::State& state, const char* folderName, bool finishingMarks,
             Measure&& measure) {
    eng::LogCapture quiet;
    CountBulletAllocations();
    auto window = benchSetup::OpenOffscreenWindow();
    if (!window) return state.SkipWithError("no offscreen window");
    const auto folder = benchSetup::FreshGame(folderName);
    kestrel::autopilot::UseInLevels(true);
    eng::Random::Seed(1);
    {
        eng::World world;
        eng::FrameLoop loop(*window);
        world.GetOrCreateSystem<eng::Input>();
        auto& renderer = world.GetOrCreateSystem<eng::Renderer>();
        const std::shared_ptr<const eng::RenderPreset> presets[] = {
            eng::RenderPreset::Low(), eng::RenderPreset::Medium(), eng::RenderPreset::High()};
        renderer.SetPreset(presets[state.range(0)]);
        FrameMarks marks(finishingMarks);
        for (FrameMark* mark : marks.all()) world.AddSystem(mark);
        if (PlayIntoRace(world, loop)) {
            const double cpuBefore = ProcessCpuMs();
            FrameContent content;
            const int raceFrames = measure(world, loop, renderer, marks, content);
            const double frames = std::max(raceFrames, 1);
            state.counters["cpu_ms"] =
                (ProcessCpuMs() - cpuBefore) /
                static_cast<double>(std::max<int64_t>(state.iterations(), 1));
            content.Show(state, renderer, frames);
        } else {
            state.SkipWithError("the race did not start");
        }
        for (FrameMark* mark : marks.all()) world.RemoveSystem(mark);
    }
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}

void RaceFrame(benchmark::State& state) {
    RunRace(state, "kestrel-bench-race-frame", false,
            [&](eng::World& world, eng::FrameLoop& loop, const eng::Renderer& renderer,
                FrameMarks& marks, FrameContent& content) {
                double logic = 0.0, mainCpu = 0.0, renderMainCpu = 0.0, uiMainCpu = 0.0;
                double present = 0.0, latency = 0.0;
                double logicBlocked = 0.0, renderBlocked = 0.0, uiBlocked = 0.0;
                double presentBlocked = 0.0;
                int raceFrames = 0, latencies = 0;
                FenceWatch watch;
                for (FrameMark* mark : marks.all()) mark->watch = &watch;
                for (auto _ : state) {
                    world.Step(kFrame);
                    loop.Present();
                    const FramePoint presented = FramePoint::Now();
                    // The loop's wait passed the last frame's fence, if no mark saw it earlier.
                    watch.Look(presented.at);
                    if (watch.fence.isSet() && Racing()) {
                        latency += Ms(watch.passedAt - watch.frameStart);
                        ++latencies;
                    }
                    // Set where the loop set its fence: right after the same commands.
                    watch.fence.Set();
                    watch.frameStart = marks.start.at;
                    watch.seen = false;
                    if (!Racing()) continue;  // end pages are not race frames
                    ++raceFrames;
                    logic += Ms(marks.logicDone.at - marks.start.at);
                    mainCpu += presented.threadCpu - marks.start.threadCpu;
                    renderMainCpu += marks.rendered.threadCpu - marks.logicDone.threadCpu;
                    uiMainCpu += marks.uiDone.threadCpu - marks.rendered.threadCpu;
                    present += Ms(presented.at - marks.uiDone.at);
                    logicBlocked += Blocked(marks.start, marks.logicDone);
                    renderBlocked += Blocked(marks.logicDone, marks.rendered);
                    uiBlocked += Blocked(marks.rendered, marks.uiDone);
                    presentBlocked += Blocked(marks.uiDone, presented);
                    content.Add(marks, renderer, world.GetOrCreateSystem<eng::CanvasSystem>(),
                                *eng::Window::Current());
                }
                for (FrameMark* mark : marks.all()) mark->watch = nullptr;
                const double frames = std::max(raceFrames, 1);
                state.counters["logic_ms"] = logic / frames;
                state.counters["main_cpu_ms"] = mainCpu / frames;
                state.counters["render3d_main_cpu_ms"] = renderMainCpu / frames;
                state.counters["ui_main_cpu_ms"] = uiMainCpu / frames;
                state.counters["present_ms"] = present / frames;
                state.counters["latency_ms"] = latency / std::max(latencies, 1);
                state.counters["logic_blocked_ms"] = logicBlocked / frames;
                state.counters["render3d_blocked_ms"] = renderBlocked / frames;
                state.counters["ui_blocked_ms"] = uiBlocked / frames;
                state.counters["present_blocked_ms"] = presentBlocked / frames;
                return raceFrames;
            });
}
BENCHMARK(RaceFrame)
    ->DenseRange(0, 2)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void RaceFrameSplit(benchmark::State& state) {
    RunRace(state, "kestrel-bench-race-frame-split", true,
            [&](eng::World& world, eng::FrameLoop& loop, const eng::Renderer& renderer,
                FrameMarks& marks, FrameContent& content) {
                double logic = 0.0, render = 0.0, ui = 0.0, present = 0.0, renderCpu = 0.0;
                double uiCpu = 0.0, renderMainCpu = 0.0, uiMainCpu = 0.0;
                int raceFrames = 0;
                for (auto _ : state) {
                    world.Step(kFrame);
                    loop.Present();
                    loop.WaitForGpu();
                    const auto end = Clock::now();
                    if (!Racing()) continue;  // end pages are not race frames
                    ++raceFrames;
                    logic += Ms(marks.logicDone.at - marks.start.at);
                    render += Ms(marks.rendered.at - marks.logicDone.at);
                    ui += Ms(marks.uiDone.at - marks.rendered.at);
                    present += Ms(end - marks.uiDone.at);
                    renderCpu += marks.rendered.cpu - marks.logicDone.cpu;
                    renderMainCpu += marks.rendered.threadCpu - marks.logicDone.threadCpu;
                    uiCpu += marks.uiDone.cpu - marks.rendered.cpu;
                    uiMainCpu += marks.uiDone.threadCpu - marks.rendered.threadCpu;
                    content.Add(marks, renderer, world.GetOrCreateSystem<eng::CanvasSystem>(),
                                *eng::Window::Current());
                }
                const double frames = std::max(raceFrames, 1);
                state.counters["logic_ms"] = logic / frames;
                state.counters["render3d_ms"] = render / frames;
                state.counters["ui_ms"] = ui / frames;
                state.counters["present_ms"] = present / frames;
                state.counters["render3d_cpu_ms"] = renderCpu / frames;
                state.counters["render3d_main_cpu_ms"] = renderMainCpu / frames;
                state.counters["ui_cpu_ms"] = uiCpu / frames;
                state.counters["ui_main_cpu_ms"] = uiMainCpu / frames;
                return raceFrames;
            });
}
BENCHMARK(RaceFrameSplit)
    ->DenseRange(0, 2)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The canvas pass of one race frame (the HUD and the world labels) drawn again and again
// without stepping the world. Argument 0: the canvas alone, over the last picture. Argument 1:
// after the 3D pass in the same flush, as in a game frame, and every other iteration the 3D
// pass without it, so "ui_ms" and "ui_cpu_ms" are what the canvas adds to a frame.
// (RaceFrameSplit waits for the 3D pass before the canvas, so its ui_ms also pays for fetching the
// picture's tiles again.) Under LP_NUM_THREADS=0, CPU time is the rasteriser's work.
// "ui_main_cpu_ms" is the canvas pass's calling-thread CPU time (layout, mesh build, upload, draw
// submission).
void RaceCanvas(benchmark::State& state) {
    const bool after3d = state.range(0) == 1;
    eng::LogCapture quiet;
    auto window = benchSetup::OpenOffscreenWindow();
    if (!window) return state.SkipWithError("no offscreen window");
    const auto folder = benchSetup::FreshGame("kestrel-bench-race-canvas");
    kestrel::autopilot::UseInLevels(true);
    eng::Random::Seed(1);
    {
        eng::World world;
        eng::FrameLoop loop(*window);
        world.GetOrCreateSystem<eng::Input>();
        auto& renderer = world.GetOrCreateSystem<eng::Renderer>();
        auto& canvasSystem = world.GetOrCreateSystem<eng::CanvasSystem>();
        if (!PlayIntoRace(world, loop)) state.SkipWithError("the race did not start");
        loop.WaitForGpu();
        // By whether the canvas was drawn.
        double cpu[2] = {0.0, 0.0}, wall[2] = {0.0, 0.0}, mainCpu[2] = {0.0, 0.0};
        int64_t passes[2] = {0, 0};
        int64_t iteration = 0;
        for (auto _ : state) {
            const int withCanvas = !after3d || iteration++ % 2 == 0;
            const double cpuStart = ProcessCpuMs();
            const auto start = Clock::now();
            if (after3d) renderer.Render();
            const double mainStart = ThreadCpuMs();
            if (withCanvas) canvasSystem.Render();
            mainCpu[withCanvas] += ThreadCpuMs() - mainStart;
            glFinish();
            cpu[withCanvas] += ProcessCpuMs() - cpuStart;
            wall[withCanvas] += Ms(Clock::now() - start);
            ++passes[withCanvas];
        }
        auto mean = [&](const double* sums, int i) {
            return passes[i] ? sums[i] / static_cast<double>(passes[i]) : 0.0;
        };
        state.counters["ui_cpu_ms"] = mean(cpu, 1) - mean(cpu, 0);
        state.counters["ui_ms"] = mean(wall, 1) - mean(wall, 0);
        state.counters["ui_main_cpu_ms"] = mean(mainCpu, 1) - mean(mainCpu, 0);
        CountCanvas(
            state, benchUi::Count(canvasSystem.lastMesh(), glm::vec2(window->drawableSize())), 1.0);
        state.SetLabel(after3d ? "after the 3D pass" : "alone");
    }
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}
BENCHMARK(RaceCanvas)
    ->DenseRange(0, 1)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
