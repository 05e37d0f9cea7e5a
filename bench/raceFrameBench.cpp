// Frames of the first level's race, played by the autopilot offscreen at 540 x 960 under each
// render preset. Each frame is split into "logic_ms" (input, behaviours, physics, tweens: all
// before the first renderer), "render3d_ms" (the 3D renderer, finished with glFinish),
// "ui_ms" (the canvases) and "present_ms"; the "_cpu_ms" counters add up the CPU time of all
// threads (the software rasteriser's), steadier than wall time on a loaded machine;
// "render3d_main_cpu_ms" is the calling thread's share of the 3D pass (our draw submission and
// the driver's vertex shading, clipping, triangle setup and binning), which the rasteriser's
// threads cannot spread. "triangles" and "shadow_triangles" count what the camera passes and
// the shadow maps draw per race frame; "ground_lit_batches" the draws that read the ground's
// baked static shadows (soft shadows only) instead of tapping the cached map; "covered_rows"
// the rows at the bottom that the ad banner hides and the camera passes leave out.
// "logic_news" and "render_news" count operator new calls per frame in those parts (the
// driver's C mallocs are not seen), "bullet_allocs" the physics engine's own allocations (shapes,
// broadphase proxies, contact caches). "ui_pixels", "ui_draws" and "ui_vertices" count what the
// canvas pass draws per race frame, "ui_upload_kb" what of it was sent to the GPU. RaceCanvas
// times that canvas pass alone.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <atomic>
#include <chrono>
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

// CPU time of the calling thread alone, in ms.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Marks a point of the frame: at the first input hook, or in the render hooks at its order
// (after waiting for the GL work queued so far).
class FrameMark : public eng::System {
  public:
    FrameMark(int order, bool atFrameStart) : order_(order), atFrameStart_(atFrameStart) {}
    int order() const override { return order_; }
    void BeginFrame() override {
        if (atFrameStart_) Mark();
    }
    void Render() override {
        if (atFrameStart_) return;
        glFinish();
        Mark();
    }
    Clock::time_point at;
    double cpu = 0.0;
    double threadCpu = 0.0;
    long news = 0;
    long bulletNews = 0;

  private:
    void Mark() {
        at = Clock::now();
        cpu = ProcessCpuMs();
        threadCpu = ThreadCpuMs();
        news = allocations.load(std::memory_order_relaxed);
        bulletNews = bulletAllocations.load(std::memory_order_relaxed);
    }
    int order_;
    bool atFrameStart_;
};

bool Racing() {
    return kestrel::gameManager::Instance &&
           kestrel::gameManager::Instance->myState == kestrel::gameManager::State::play;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Loads the game and plays into the first level's race, and a second of it so shaders and
// meshes are warm; false when the race did not start.
bool PlayIntoRace(eng::World& world, eng::Window& window) {
    world.LoadNow("Loading");
    while (!Racing() && eng::Time::time < 30.0) {
        world.Step(kFrame);
        window.Present();
    }
    for (int i = 0; i < 60; ++i) {
        world.Step(kFrame);
        window.Present();
    }
    return Racing();
}

void CountCanvas(benchmark::State& state, const benchUi::Counts& canvas, double frames) {
    state.counters["ui_pixels"] = canvas.pixels / frames;
    state.counters["ui_draws"] = canvas.draws / frames;
    state.counters["ui_vertices"] = canvas.vertices / frames;
}

// Argument: preset (0 Low, 1 Medium, 2 High).
void RaceFrame(benchmark::State& state) {
    eng::LogCapture quiet;
    CountBulletAllocations();
    auto window = benchSetup::OpenOffscreenWindow();
    if (!window) return state.SkipWithError("no offscreen window");
    const auto folder = benchSetup::FreshGame("kestrel-bench-race-frame");
    kestrel::autopilot::UseInLevels(true);
    eng::Random::Seed(1);
    {
        eng::World world;
        world.GetOrCreateSystem<eng::Input>();
        auto& renderer = world.GetOrCreateSystem<eng::Renderer>();
        const std::shared_ptr<const eng::RenderPreset> presets[] = {
            eng::RenderPreset::Low(), eng::RenderPreset::Medium(), eng::RenderPreset::High()};
        renderer.SetPreset(presets[state.range(0)]);
        FrameMark start(-1000000, true), logicDone(-1000000, false), rendered(150, false),
            uiDone(1000000, false);
        for (FrameMark* mark : {&start, &logicDone, &rendered, &uiDone}) world.AddSystem(mark);
        if (!PlayIntoRace(world, *window)) state.SkipWithError("the race did not start");
        double logic = 0.0, render = 0.0, ui = 0.0, present = 0.0, renderCpu = 0.0, uiCpu = 0.0;
        double renderMainCpu = 0.0, triangles = 0.0, shadowTriangles = 0.0;
        long logicNews = 0, renderNews = 0, bulletNews = 0;
        benchUi::Counts canvas;
        double uploaded = 0.0;
        int raceFrames = 0;
        const double cpuBefore = ProcessCpuMs();
        for (auto _ : state) {
            world.Step(kFrame);
            window->Present();
            glFinish();
            const auto end = Clock::now();
            if (!Racing()) continue;  // end pages are not race frames
            ++raceFrames;
            logic += Ms(logicDone.at - start.at);
            render += Ms(rendered.at - logicDone.at);
            ui += Ms(uiDone.at - rendered.at);
            present += Ms(end - uiDone.at);
            renderCpu += rendered.cpu - logicDone.cpu;
            renderMainCpu += rendered.threadCpu - logicDone.threadCpu;
            triangles += static_cast<double>(renderer.lastFrame().triangles);
            shadowTriangles += static_cast<double>(renderer.lastFrame().shadowTriangles);
            uiCpu += uiDone.cpu - rendered.cpu;
            logicNews += logicDone.news - start.news;
            renderNews += uiDone.news - logicDone.news;
            bulletNews += uiDone.bulletNews - start.bulletNews;
            const auto& canvasSystem = world.GetOrCreateSystem<eng::CanvasSystem>();
            const benchUi::Counts frame =
                benchUi::Count(canvasSystem.lastMesh(), glm::vec2(window->drawableSize()));
            uploaded += static_cast<double>(canvasSystem.lastUploadBytes());
            canvas.pixels += frame.pixels;
            canvas.draws += frame.draws;
            canvas.vertices += frame.vertices;
        }
        const double cpu = ProcessCpuMs() - cpuBefore;
        const double frames = std::max(raceFrames, 1);
        state.counters["cpu_ms"] =
            cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        state.counters["logic_ms"] = logic / frames;
        state.counters["render3d_ms"] = render / frames;
        state.counters["ui_ms"] = ui / frames;
        state.counters["render3d_cpu_ms"] = renderCpu / frames;
        state.counters["render3d_main_cpu_ms"] = renderMainCpu / frames;
        state.counters["triangles"] = triangles / frames;
        state.counters["shadow_triangles"] = shadowTriangles / frames;
        state.counters["ui_cpu_ms"] = uiCpu / frames;
        state.counters["present_ms"] = present / frames;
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
        for (FrameMark* mark : {&start, &logicDone, &rendered, &uiDone}) world.RemoveSystem(mark);
    }
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
}
BENCHMARK(RaceFrame)
    ->DenseRange(0, 2)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The canvas pass of one race frame (the HUD and the world labels) drawn again and again
// without stepping the world. Argument 0: the canvas alone, over the last picture. Argument 1:
// after the 3D pass in the same flush, as in a game frame, and every other iteration the 3D
// pass without it, so "ui_ms" and "ui_cpu_ms" are what the canvas adds to a frame. (RaceFrame
// waits for the 3D pass before the canvas, so its ui_ms also pays for fetching the picture's
// tiles again.) Under LP_NUM_THREADS=0, CPU time is the rasteriser's work.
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
        world.GetOrCreateSystem<eng::Input>();
        auto& renderer = world.GetOrCreateSystem<eng::Renderer>();
        auto& canvasSystem = world.GetOrCreateSystem<eng::CanvasSystem>();
        if (!PlayIntoRace(world, *window)) state.SkipWithError("the race did not start");
        // By whether the canvas was drawn.
        double cpu[2] = {0.0, 0.0}, wall[2] = {0.0, 0.0};
        int64_t passes[2] = {0, 0};
        int64_t iteration = 0;
        for (auto _ : state) {
            const int withCanvas = !after3d || iteration++ % 2 == 0;
            const double cpuStart = ProcessCpuMs();
            const auto start = Clock::now();
            if (after3d) renderer.Render();
            if (withCanvas) canvasSystem.Render();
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
