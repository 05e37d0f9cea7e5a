// A whole headless race of the first level, from "Loading" to the decision and back, played by
// the autopilot, drawing nothing. HeadlessRaceLevel1 counts game seconds per real second (the
// target is 400 or more). HeadlessRaceAllocations counts heap allocations per race frame
// (operator new, and Bullet's own) once every racer has ridden each of its vehicles: from
// kWarmUpSeconds of race on, when a mode switch finds its vehicle put away after an earlier
// ride (the target is none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/allocationCounter.h"
#include "bench/benchFolder.h"
#include "devtools/autopilot.h"
#include "devtools/headlessRace.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/render/Graphics.h"
#include "game/gameManager.h"
#include "scenes/sceneCatalog.h"
#include "services/soundManager.h"

namespace {

constexpr double kWarmUpSeconds = 15.0;

// A fresh player's data folder and the same random sequence for every race. The game's lines
// are logged as a headless run without a log file logs them (not captured: a capture keeps a
// copy of every line, which the game never does).
class benchRace {
  public:
    benchRace() {
        eng::SetLogVerbose(false);
        eng::Assets::SetRoot(KESTREL_PROJECT_DIR "/assets");
        kestrel::sceneCatalog::RegisterAll();
        kestrel::autopilot::UseInLevels(true);
        eng::Graphics::SetDrawing(false);
        kestrel::soundManager::SetHeard(false);
    }
    ~benchRace() {
        eng::Files::DrainWrites();
        std::filesystem::remove_all(folder_);
        eng::SetLogVerbose(true);
    }
    void Prepare() {
        eng::Files::DrainWrites();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        eng::Files::SetDataFolder(folder_);
        eng::Random::Seed(1);
    }

  private:
    const std::filesystem::path folder_ = benchFolder::ForThisProcess("kestrel-bench-race");
};

// Adds up the allocations of each race frame after the warm-up, read at the frame's start.
class raceAllocations : public eng::System {
  public:
    int order() const override { return -1000000; }
    void BeginFrame() override {
        const long news = allocations.load(std::memory_order_relaxed);
        const long bullet = bulletAllocations.load(std::memory_order_relaxed);
        if (countingFrame_) {
            ++frames;
            news_ += news - lastNews_;
            bullet_ += bullet - lastBullet_;
        }
        lastNews_ = news;
        lastBullet_ = bullet;
        const kestrel::gameManager* game = kestrel::gameManager::Instance;
        const bool racing = game && game->myState == kestrel::gameManager::State::play;
        if (racing && raceStart_ < 0.0) raceStart_ = eng::Time::time;
        countingFrame_ = racing && eng::Time::time - raceStart_ >= kWarmUpSeconds;
    }
    double NewsPerFrame() const { return frames ? static_cast<double>(news_) / frames : 0.0; }
    double BulletPerFrame() const { return frames ? static_cast<double>(bullet_) / frames : 0.0; }
    long frames = 0;

  private:
    bool countingFrame_ = false;
    double raceStart_ = -1.0;
    long lastNews_ = 0, lastBullet_ = 0, news_ = 0, bullet_ = 0;
};

}  // namespace

static void HeadlessRaceLevel1(benchmark::State& state) {
    benchRace race;
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        race.Prepare();
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        eng::World world;
        world.LoadNow("Loading");
        const auto result = kestrel::headlessRace::PlayNext(world);
        benchmark::DoNotOptimize(result.decided);
        realSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        gameSeconds += eng::Time::time;
    }
    state.counters["game_s_per_real_s"] = realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
}
BENCHMARK(HeadlessRaceLevel1)->Unit(benchmark::kMillisecond);

static void HeadlessRaceAllocations(benchmark::State& state) {
    CountBulletAllocations();
    benchRace race;
    raceAllocations counted;
    for (auto _ : state) {
        race.Prepare();
        eng::World world;
        world.AddSystem(&counted);
        world.LoadNow("Loading");
        benchmark::DoNotOptimize(kestrel::headlessRace::PlayNext(world).decided);
        world.RemoveSystem(&counted);
    }
    state.counters["frames_counted"] = static_cast<double>(counted.frames);
    state.counters["news_per_frame"] = counted.NewsPerFrame();
    state.counters["bullet_allocs_per_frame"] = counted.BulletPerFrame();
}
BENCHMARK(HeadlessRaceAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);
