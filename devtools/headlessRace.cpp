/*
 * Drives whole races by stepping a world at a fixed frame, with no need for real time to pass. Run
 * picks the pilot, prepares and locks a data folder, then calls PlayNext once per race and prints
 * each result through Line. PlayNext watches the level's singletons: it waits for a gameManager,
 * follows it to a decision, takes the report while the level still exists, and steps on until that
 * gameManager is gone. The data folder must be chosen before it is locked, and locked before the
 * world loads.
 */
#include "devtools/headlessRace.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "devtools/autopilot.h"
#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/FolderLock.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/levelProgressionSO.h"
#include "game/myData.h"
#include "game/myDataFunc.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "scenes/sceneCatalog.h"
#include "services/analyticsSdk.h"

namespace kestrel {

namespace {

using GameState = gameManager::State;

bool Decided(GameState s) { return s == GameState::win || s == GameState::loose; }

// Reads the level's singletons, so it must run before the scene is left. A negative startedAt
// means the race never left its waiting state, and the time is then 0.
headlessRace::result Report(const gameManager& game, double startedAt) {
    headlessRace::result r;
    r.scene = eng::Scenes::ActiveName();
    r.decided = Decided(game.myState);
    r.win = game.myState == GameState::win;
    if (playerManager::Instance)
        r.level = eng::math::SaturatingAdd(playerManager::Instance->mainLevel, 1);
    if (const levelManager* level = levelManager::Instance) {
        // A place is the index plus one, so the second slot gives 2. The null check keeps an empty
        // slot from matching an empty hero reference; with no match the place stays 0.
        for (size_t i = 0; i < level->finishPlaces.size(); ++i)
            if (level->finishPlaces[i] && level->finishPlaces[i] == game._hero)
                r.place = static_cast<int>(i) + 1;
        r.multiplier = level->finalMultiplier;
        r.coins = level->moneyInLevel;
    }
    r.time = startedAt < 0.0 ? 0.f : static_cast<float>(eng::Time::time - startedAt);
    return r;
}

// The level's bot racers.
std::vector<eng::Ref<hero>> Bots(eng::World& world) {
    std::vector<eng::Ref<hero>> bots;
    // Takes at most one racer from each root object, the first one found beneath it.
    for (eng::GameObject* root : world.activeScene().RootObjects())
        if (hero* racer = root->GetComponentInChildren<hero>(); racer && racer->imbot)
            bots.emplace_back(racer);
    return bots;
}

// Metres the player is ahead of the farthest bot along the course.
float Lead(const hero& player, const std::vector<eng::Ref<hero>>& bots) {
    // Starts far below any course distance so that the first bot replaces it. With the player at
    // 410 m and bots at 404 and 398, the lead is 6.
    float farthest = -1e9f;
    for (const eng::Ref<hero>& bot : bots)
        if (bot && bot->_movementContainer)
            farthest = std::max(farthest, bot->_movementContainer->pathDistance);
    // With no bots the starting value would otherwise turn into a lead of about a billion metres.
    if (!player._movementContainer || bots.empty()) return 0.f;
    return player._movementContainer->pathDistance - farthest;
}

}  // namespace

void headlessRace::AddFlags() {
    eng::App::AddFlag("races", "N", "headless: how many races to play (default 1)");
    eng::App::AddFlag("level", "NAME",
                      "headless and --autoplay: play this level of the progression");
    eng::App::AddFlag("pilot", "good|idle|bike|surf|glider|late",
                      "the autopilot's style (default good)");
}

headlessRace::result headlessRace::PlayNext(eng::World& world,
                                            const std::function<void()>& afterStep) {
    auto step = [&] {
        world.Step(kFrame);
        if (afterStep) afterStep();
    };
    // A reference that turns empty when the level is unloaded; the last loop relies on that to see
    // that the level has been left.
    eng::Ref<gameManager> game;
    double startedAt = -1.0;
    const double began = eng::Time::unscaledTime;
    // Whatever the time scale: a level slowed to a crawl must not hold the run for ever.
    auto outOfFrames = [&] { return eng::Time::unscaledTime - began >= kMaxRaceSeconds; };
    std::vector<eng::Ref<hero>> bots;
    std::optional<float> lead;
    // Until a level's race holder appears, then until its race is decided.
    while (!outOfFrames()) {
        step();
        // The bots are collected once, on the first step that shows a gameManager, and kept so
        // that their deaths can be read after the decision.
        if (!game) {
            game = gameManager::Instance;
            if (game) bots = Bots(world);
        }
        if (!game) continue;
        if (startedAt < 0.0 && game->myState != GameState::wait) startedAt = eng::Time::time;
        // Taken once, on the first frame the player is in the final state; measured later, it
        // would change as the racers move on.
        if (!lead && game->_hero && game->_hero->myState == hero::State::final)
            lead = Lead(*game->_hero, bots);
        if (Decided(game->myState)) break;
    }
    if (!game) {
        result none;
        none.scene = eng::Scenes::ActiveName();
        return none;
    }
    // Must come before any further step, since stepping on may unload the level the report reads.
    result r = Report(*game, startedAt);
    r.lead = lead.value_or(0.f);
    for (const eng::Ref<hero>& bot : bots)
        r.botDied = r.botDied || (bot && bot->myState == hero::State::die);
    if (!r.decided) {
        const hero* player = game->_hero.get();
        const float at =
            player && player->_movementContainer ? player->_movementContainer->pathDistance : 0.f;
        eng::LogWarning("race in '" + r.scene + "' not decided after " +
                        std::to_string(static_cast<int>(kMaxRaceSeconds)) +
                        " s of frames, the player at " + std::to_string(static_cast<int>(at)) +
                        " m: left undecided");
        // Nothing else would end this race, so the scene is restarted to let the loop below see
        // the gameManager go.
        game->RestartScene();
    }
    // Steps on until the autopilot has left the level, or sends it back to the start-up
    // scene when the pages take longer than any race may.
    while (game) {
        step();
        // The budget covers the race and its pages together. The reference is tested again because
        // the step just made may have emptied it.
        if (game && outOfFrames()) {
            eng::LogWarning("the pages of '" + r.scene + "' did not lead on; back to Loading");
            game->RestartScene();
            step();
            break;
        }
    }
    return r;
}

// Text beyond 255 characters is cut off, so a very long scene name can lose the fields after it.
// The lead and a bot's death are not in the line.
std::string headlessRace::Line(const result& r) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "race level=%d scene=%s result=%s place=%d multiplier=%d coins=%d time=%.2f",
                  r.level, r.scene.c_str(), r.win ? "win" : (r.decided ? "loose" : "undecided"),
                  r.place, r.multiplier, r.coins, r.time);
    return text;
}

// The entry's zero-based index becomes mainLevel: the third entry is saved as 2 and reported as
// level 3. If a name is listed twice, the first entry is used.
bool headlessRace::ChooseLevel(const std::string& levelName) {
    auto progression = eng::Assets::Load<levelProgressionSO>("LevelProgression");
    if (!progression) return false;
    const auto& entries = progression->sceneLevelsNames;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].levelSceneName != levelName) continue;
        // The player as saved so far (a new one at first, through the game's own recovery),
        // moved to that level.
        const auto path = eng::Files::DataPath("myData.json");
        myData save = myDataFunc::LoadSave(path, sceneCatalog::kNewPlayerProfile).profile;
        save.mainLevel = static_cast<int32_t>(i);
        save.privacy = true;
        myDataFunc::SaveText(path, save.ToJson());
        return true;
    }
    return false;
}

// A missing flag means the good driver. On an unknown name it returns before the autopilot is
// turned on for levels.
bool headlessRace::ChoosePilot() {
    if (!autopilot::ParseStyle(eng::App::Value("pilot", "good"), autopilot::style)) {
        std::fprintf(stderr, "unknown --pilot: %s (good, idle, bike, surf, glider or late)\n",
                     eng::App::Value("pilot").c_str());
        return false;
    }
    autopilot::UseInLevels(true);
    return true;
}

void headlessRace::RemoveAbandonedScratchFolders(const std::filesystem::path& within) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(within, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kScratchPrefix) || !entry.is_directory(ec)) continue;
        // Its run must be gone (a run that has made its folder but not locked it yet is
        // alive), and nobody may hold its lock.
        const std::string pid = name.substr(std::string_view(kScratchPrefix).size());
        // stol throws on empty text, and nine digits at most keep the number within a 32-bit
        // process id.
        if (pid.empty() || pid.size() > 9 ||
            pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. A refusal for lack of
        // permission still means it is alive, so only ESRCH counts as gone.
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH) continue;
        if (auto lock = eng::FolderLock::Take(entry.path()))
            std::filesystem::remove_all(entry.path(), ec);
    }
}

std::filesystem::path headlessRace::UseScratchDataFolder() {
    // The empty path also tells Run to delete nothing at the end, so a folder the user named is
    // kept.
    if (eng::App::Has("data-dir")) return {};
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    RemoveAbandonedScratchFolders(temp);
    const std::filesystem::path folder =
        temp / (std::string(kScratchPrefix) + std::to_string(::getpid()));
    // Process ids are reused, so a folder of the same name may remain from an earlier run; its
    // save must not leak into this one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    eng::Files::SetDataFolder(folder);
    return folder;
}

int headlessRace::Run() {
    // Zero or a negative count still plays one race. Exit codes: 2 for an unknown pilot or level,
    // 1 when the data folder is taken.
    const int races = std::max(1, eng::App::IntValue("races", 1));
    const std::string levelName = eng::App::Value("level");
    if (!ChoosePilot()) return 2;

    const std::filesystem::path scratch = UseScratchDataFolder();
    if (!LockDataFolder()) return 1;

    int wins = 0;
    int code = 0;
    {
        // The block destroys the world before the shutdown and the file work that follow it.
        eng::World world;
        world.LoadNow("Loading");
        for (int i = 0; i < races; ++i) {
            // Repeated before each race, so a level number changed by the last race does not carry
            // over.
            if (!levelName.empty() && !ChooseLevel(levelName)) {
                std::fprintf(stderr, "no level named '%s' in the progression\n", levelName.c_str());
                code = 2;
                break;
            }
            const result r = PlayNext(world);
            std::printf("%s\n", Line(r).c_str());
            // Shows each line as its race ends, even when the output is a pipe.
            std::fflush(stdout);
            if (r.win) ++wins;
        }
    }
    analyticsSdk::Shutdown();
    // Undecided races count as losses here: 5 races with 3 wins and 1 undecided print losses=2.
    if (code == 0)
        std::printf("summary races=%d wins=%d losses=%d pilot=%s\n", races, wins, races - wins,
                    std::string(autopilot::StyleName(autopilot::style)).c_str());
    // Pending writes and the log both use the data folder, so they are finished and closed before
    // it is removed.
    eng::Files::DrainWrites();
    eng::CloseLogFile();
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return code;
}

bool headlessRace::LockDataFolder() {
    if (!eng::Files::LockDataFolder()) {
        std::fprintf(stderr, "%s\n", AlreadyRunning().c_str());
        return false;
    }
    // Opened only once the lock is held, so a refused run never touches the other game's log.
    eng::OpenLogFile(eng::Files::DataPath(kLogFileName));  // without it: stderr only
    return true;
}

std::string headlessRace::AlreadyRunning() {
    return "Kestrelmark is already running with the data folder " +
           eng::Files::DataFolder().string() + "; close it first";
}

}  // namespace kestrel
