/*
 * Plays whole races without a screen and boils them down to a table and an exit code. Run reads
 * the flags, picks and locks a data folder and hands the chosen level names to Check, which fills
 * one row per level. Line turns that row into text, with Teaches and InLength as its judges, and
 * Run asks the same two for the exit code. Header and Line must walk the styles in the same order
 * with the same widths, or the columns no longer match.
 */
#include "devtools/levelCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "devtools/headlessRace.h"
#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "game/levelProgressionSO.h"
#include "scenes/levelFile.h"

namespace kestrel {

namespace {
// Minimum widths: a shorter text is padded with spaces, a longer one pushes the rest of its line
// to the right.
constexpr int kLevelColumn = 10;
constexpr int kStyleColumn = 8;
constexpr int kSecondsColumn = 9;
constexpr int kLeadColumn = 8;
}  // namespace

// With 3 seeds the good style needs exactly 3 wins and the others 0. A refused level keeps seeds
// at 0, so it fails on the first line instead of passing with 0 wins out of 0.
bool levelCheck::row::Teaches() const {
    if (seeds <= 0 || undecided > 0 || botDeaths > 0) return false;
    for (size_t i = 0; i < kStyleCount; ++i) {
        const bool good = autopilot::kStyles[i] == autopilot::Style::good;
        if (wins[i] != (good ? seeds : 0)) return false;
    }
    return true;
}

// Both limits are inclusive, so races of exactly 25 and 60 seconds pass. The seeds test keeps a
// row that was not raced from being judged by its zero times.
bool levelCheck::row::InLength() const {
    return seeds > 0 && shortest >= kShortest && longest <= kLongest;
}

void levelCheck::AddFlags() {
    eng::App::AddFlag("check-levels", "",
                      "headless: race each level (or --level NAME) with every autopilot style "
                      "and print which levels teach their hazards");
    eng::App::AddFlag("seeds", "N", "headless: seeds per style for --check-levels (default 3)");
}

// The file is read before anything global is touched, so the early return has nothing to restore.
// Setting r.seeds only after that marks the row as raced.
levelCheck::row levelCheck::Check(const std::string& levelName, int seeds, uint64_t firstSeed) {
    row r;
    r.level = levelName;
    if (!levelFile::Load(levelName, r.refused)) return r;
    r.seeds = seeds;
    // The style and the in-levels switch are shared by the whole program, so their old values are
    // kept here and put back after the last race.
    const autopilot::Style before = autopilot::style;
    const bool wasInLevels = autopilot::InLevels();
    autopilot::UseInLevels(true);
    for (size_t i = 0; i < kStyleCount; ++i) {
        autopilot::style = autopilot::kStyles[i];
        for (int s = 0; s < seeds; ++s) {
            // A new player on that level every race. The last race's saves are written first:
            // one landing after this would hand its progress to the new player.
            eng::Files::DrainWrites();
            std::filesystem::remove(eng::Files::DataPath("myData.json"));
            if (!headlessRace::ChooseLevel(levelName)) {
                // Zero seeds makes the row fail both judgements. The break leaves only this
                // style's loop.
                r.seeds = 0;
                break;
            }
            // The world is local to the loop body, so one race's world is gone before the next
            // begins. Seeding comes before the load so that draws made while loading repeat too.
            // With firstSeed 1 and 3 seeds, every style races on seeds 1, 2 and 3.
            eng::World world;
            eng::Random::Seed(firstSeed + static_cast<uint64_t>(s));
            world.LoadNow("Loading");
            const headlessRace::result result = headlessRace::PlayNext(world);
            if (result.win) ++r.wins[i];
            if (!result.decided) ++r.undecided;
            if (result.botDied) ++r.botDeaths;
            if (autopilot::kStyles[i] != autopilot::Style::good) continue;
            // The first race sets the value outright: starting from the field's 0, the smallest
            // time would stay 0 for good. Lost and undecided races of the good style count here as
            // well.
            r.shortest = s == 0 ? result.time : std::min(r.shortest, result.time);
            r.longest = s == 0 ? result.time : std::max(r.longest, result.time);
            r.closest = s == 0 ? result.lead : std::min(r.closest, result.lead);
        }
    }
    autopilot::style = before;
    autopilot::UseInLevels(wasInLevels);
    return r;
}

std::string levelCheck::Header() {
    char cell[32];
    std::snprintf(cell, sizeof cell, "%-*s", kLevelColumn, "level");
    std::string line = cell;
    for (autopilot::Style s : autopilot::kStyles) {
        std::snprintf(cell, sizeof cell, "%-*s", kStyleColumn,
                      std::string(autopilot::StyleName(s)).c_str());
        line += cell;
    }
    std::snprintf(cell, sizeof cell, "%-*s", kSecondsColumn, "seconds");
    line += cell;
    std::snprintf(cell, sizeof cell, "%-*s", kLeadColumn, "lead m");
    return line + cell + "teaches";
}

// A refused level ends after its reason, since it has no figures. Times are rounded for print but
// judged raw: races of 31.6 to 60.4 seconds give "32-60!", the mark coming from 60.4 being over
// the limit.
std::string levelCheck::Line(const row& r) {
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-*s", kLevelColumn, r.level.c_str());
    std::string line = cell;
    if (!r.refused.empty()) return line + "NO: " + r.refused;
    for (int won : r.wins) {
        std::snprintf(cell, sizeof cell, "%d/%d", won, r.seeds);
        // The padding needs a second buffer because snprintf must not read from the one it writes
        // to.
        char padded[64];
        std::snprintf(padded, sizeof padded, "%-*s", kStyleColumn, cell);
        line += padded;
    }
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.0f-%.0f%s", r.shortest, r.longest,
                  r.InLength() ? "" : "!");
    std::snprintf(cell, sizeof cell, "%-*s", kSecondsColumn, seconds);
    line += cell;
    std::snprintf(cell, sizeof cell, "%-*.0f", kLeadColumn, r.closest);
    line += cell;
    line += r.Teaches() ? "yes" : "NO";
    if (r.undecided > 0) line += " (" + std::to_string(r.undecided) + " undecided)";
    if (r.botDeaths > 0) line += " (a bot died in " + std::to_string(r.botDeaths) + ")";
    return line;
}

// Returns 0 when the levels raced all pass, 1 when one falls short or the data folder can't be
// locked, and 2 when the progression or the named level is missing. A seeds value of 0 or less
// still races one seed.
int levelCheck::Run() {
    const int seeds = std::max(1, eng::App::IntValue("seeds", kDefaultSeeds));
    const std::string only = eng::App::Value("level");
    auto progression = eng::Assets::Load<levelProgressionSO>("LevelProgression");
    if (!progression) {
        std::fprintf(stderr, "no level progression\n");
        return 2;
    }
    const std::filesystem::path scratch = headlessRace::UseScratchDataFolder();
    if (!headlessRace::LockDataFolder()) return 1;
    int code = 0;
    bool found = false;
    std::printf(
        "wins out of %d races per style; the good driver's races in game seconds ('!' "
        "outside %.0f-%.0f) and their smallest lead over the bots at the finish line, metres\n%s\n",
        seeds, kShortest, kLongest, Header().c_str());
    eng::LogCapture quiet;
    for (const auto& entry : progression->sceneLevelsNames) {
        if (!only.empty() && entry.levelSceneName != only) continue;
        found = true;
        const row r = Check(entry.levelSceneName, seeds);
        std::printf("%s\n", Line(r).c_str());
        // Output to a pipe or file is held back in a buffer, so the flush lets a finished level
        // show while the next one races.
        std::fflush(stdout);
        if (!r.Teaches() || !r.InLength()) code = 1;
    }
    // An empty progression ends up here too, even without --level.
    if (!found) {
        std::fprintf(stderr, "no level named '%s' in the progression\n", only.c_str());
        code = 2;
    }
    // Pending writes must land before the folder is removed, or a late one would run into a path
    // that is gone.
    eng::Files::DrainWrites();
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return code;
}

}  // namespace kestrel
