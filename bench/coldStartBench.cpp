// Cold start to an interactive start page, as a returning player sees it (consent given): each
// iteration is a fresh child process that does what the game's main does: opens the 540 x 960
// offscreen window and the sound, runs the start-up scene, which loads the level, and draws
// until the start page's first frame is finished (glFinish). Counters, in the order they
// happen: "window_ms" (the window and its context), "level_ms" (the start-up scene's frame
// and the level built behind it; "audio_ms" of it starting the sound device),
// "start_frame_ms" (the start page's first frame: "start_logic_ms" of it the behaviours up to
// the first renderer, "start_3d_ms" the 3D renderer's calls, "start_ui_ms" the canvases', both
// with the driver's shader variants made as they draw, "start_finish_ms" the present and
// glFinish, where the software rasteriser draws the frame), "start_page_ms" (the whole way),
// "main_cpu_ms" (the main thread's CPU time of it, steadier on a loaded machine); shares of
// it: "shaders_ms" (programs built, "programs_compiled" of them from source,
// "programs_cached" from kept binaries), "glyphs_ms" (glyphs made), and the model icons drawn
// ("icons_drawn") or taken from the file ("icons_kept"). `FirstStart` uses an empty data
// folder each time, `ReturningStart` one the game has run in before, with what the game keeps
// there between runs. Mesa's own shader cache (~/.cache/mesa_shader_cache) is used as the
// environment has it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/gameSetup.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/render/NoiseTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Font.h"
#include "game/myData.h"
#include "game/playerSettings.h"
#include "scenes/modelIcon.h"
#include "services/soundManager.h"
#include "ui/uiManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// The counters, in the order of kCounters.
enum Part {
    kWindow,
    kAudio,
    kLevel,
    kStartFrame,
    kStartLogic,
    kStart3d,
    kStartUi,
    kStartFinish,
    kStartPage,
    kMainCpu,
    kShaders,
    kGlyphs,
    kCompiled,
    kCached,
    kIconsDrawn,
    kIconsKept,
    kParts
};
constexpr std::array<const char*, kParts> kCounters = {
    "window_ms",         "audio_ms",        "level_ms",    "start_frame_ms",
    "start_logic_ms",    "start_3d_ms",     "start_ui_ms", "start_finish_ms",
    "start_page_ms",     "main_cpu_ms",     "shaders_ms",  "glyphs_ms",
    "programs_compiled", "programs_cached", "icons_drawn", "icons_kept"};

struct Phases {
    std::array<double, kParts> part{};
    bool ok = false;
};

// CPU time of this thread: what the start cost the main thread, less the waits a loaded machine
// adds to wall time.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double MsSince(Clock::time_point t0) { return Ms(Clock::now() - t0); }

// When the frame reached a point: its first system hook, or a place among the renderers. No
// glFinish here, so the frame runs as in the game.
class FramePoint : public eng::System {
  public:
    FramePoint(int order, bool atFrameStart) : order_(order), atFrameStart_(atFrameStart) {}
    int order() const override { return order_; }
    void BeginFrame() override {
        if (atFrameStart_) at = Clock::now();
    }
    void Render() override {
        if (!atFrameStart_) at = Clock::now();
    }
    Clock::time_point at;

  private:
    int order_;
    bool atFrameStart_;
};

bool StartPageShown() {
    const kestrel::uiManager* ui = kestrel::uiManager::Instance;
    return ui && ui->startPageObj && ui->startPageObj->activeInHierarchy();
}

// What the game does from main to the first start page frame; run in a child process.
Phases ColdStart(const std::filesystem::path& folder) {
    Phases p;
    auto& part = p.part;
    const auto t0 = Clock::now();
    const double cpu0 = ThreadCpuMs();
    eng::LogCapture quiet;
    kestrel::soundManager::PrepareInBackground();
    eng::NoiseTexture::PrepareCloudsInBackground();
    eng::Font::PrepareInBackground(folder);
    auto window = benchSetup::OpenOffscreenWindow();
    if (!window) return p;
    part[kWindow] = MsSince(t0);
    eng::Files::SetDataFolder(folder);
    eng::Font::UseCacheFolder(folder);
    eng::Shader::UseCacheFolder(folder);
    kestrel::modelIcon::UseCacheFolder(folder);
    eng::Assets::SetRoot(KESTREL_PROJECT_DIR "/assets");
    kestrel::sceneCatalog::RegisterAll();
    {
        eng::World world;
        world.GetOrCreateSystem<eng::Input>();
        world.GetOrCreateSystem<eng::Renderer>();
        kestrel::playerSettings::LoadCurrent();
        const auto audioStart = Clock::now();
        eng::Audio::Get().OpenInBackground();
        part[kAudio] = MsSince(audioStart);
        world.LoadNow("Loading");
        for (int frame = 0; frame < 600 && !StartPageShown(); ++frame) {
            world.Step(1.f / 60.f);
            window->Present();
            eng::Audio::Get().Poll();  // as the frame loop does
        }
        part[kLevel] = MsSince(t0) - part[kWindow];
        // The step that built the start page drew the scene before it: one more shows it.
        FramePoint begun(-1000000, true), logicDone(-1000000, false),
            drawn3d(eng::CanvasSystem::kOrder - 1, false), uiDone(1000000, false);
        for (FramePoint* point : {&begun, &logicDone, &drawn3d, &uiDone}) world.AddSystem(point);
        world.Step(1.f / 60.f);
        window->Present();
        eng::Audio::Get().Poll();
        glFinish();
        part[kStartLogic] = Ms(logicDone.at - begun.at);
        part[kStart3d] = Ms(drawn3d.at - logicDone.at);
        part[kStartUi] = Ms(uiDone.at - drawn3d.at);
        part[kStartFinish] = Ms(Clock::now() - uiDone.at);
        part[kStartPage] = MsSince(t0);
        for (FramePoint* point : {&begun, &logicDone, &drawn3d, &uiDone}) world.RemoveSystem(point);
        part[kStartFrame] = part[kStartPage] - part[kWindow] - part[kLevel];
        part[kMainCpu] = ThreadCpuMs() - cpu0;
        p.ok = StartPageShown();
        part[kGlyphs] = eng::Font::bakeSeconds() * 1e3;
        const eng::Shader::BuildStats& built = eng::Shader::buildStats();
        part[kShaders] = built.seconds * 1e3;
        part[kCompiled] = built.compiled;
        part[kCached] = built.fromCache;
        part[kIconsDrawn] = kestrel::modelIcon::drawnCount();
        part[kIconsKept] = kestrel::modelIcon::keptCount();
        eng::Font::SaveCaches();
        eng::Shader::SaveCache();
        kestrel::modelIcon::SaveCache();
        eng::Files::DrainWrites();
    }
    eng::Audio::Get().Close();
    return p;
}

// A data folder holding a returning player's save (consent given).
std::filesystem::path ReturningPlayerFolder(const std::string& name) {
    const auto folder = benchSetup::FreshGame(name);
    kestrel::myData save =
        kestrel::myData::FromJson(kestrel::sceneCatalog::kNewPlayerProfile, {}, "bench")
            .value_or(kestrel::myData{});
    save.privacy = true;
    // On this thread: a child process gets no copy of the background writer's thread.
    if (!eng::Files::WriteAtomic(eng::Files::DataPath("myData.json"), save.ToJson())) return {};
    return folder;
}

void Run(benchmark::State& state, bool returning) {
    const std::string name =
        returning ? "kestrel-bench-cold-returning" : "kestrel-bench-cold-first";
    std::filesystem::path folder = ReturningPlayerFolder(name);
    if (folder.empty()) return state.SkipWithError("no data folder");
    if (returning) {  // one start before, so the folder holds what a start leaves there
        const pid_t child = fork();
        if (child == 0) _exit(ColdStart(folder).ok ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
    }
    Phases sum;
    for (auto _ : state) {
        if (!returning) folder = ReturningPlayerFolder(name);
        std::array<int, 2> pipeEnds{};
        if (pipe(pipeEnds.data()) != 0) return state.SkipWithError("no pipe");
        const pid_t child = fork();
        if (child == 0) {
            const Phases p = ColdStart(folder);
            const bool written = write(pipeEnds[1], &p, sizeof p) == sizeof p;
            _exit(written ? 0 : 1);
        }
        close(pipeEnds[1]);
        Phases p;
        const bool got = read(pipeEnds[0], &p, sizeof p) == sizeof p;
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got || !p.ok) return state.SkipWithError("the start page did not show");
        state.SetIterationTime(p.part[kStartPage] / 1e3);
        for (int i = 0; i < kParts; ++i) sum.part[i] += p.part[i];
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    for (int i = 0; i < kParts; ++i) state.counters[kCounters[i]] = sum.part[i] / n;
    std::filesystem::remove_all(folder);
}

void FirstStart(benchmark::State& state) { Run(state, false); }
void ReturningStart(benchmark::State& state) { Run(state, true); }
BENCHMARK(FirstStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReturningStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
