#pragma once
// Whether each level teaches its hazards: every autopilot style races the level on a few
// seeds, each race in a world of its own from the start-up scene on. A level teaches when
// the good driver wins every race, every other style (who never switches, keeps to one mode
// or switches late) loses every one, and no bot dies in any; the good driver's races also
// last from kShortest to kLongest game seconds. `kestrelmark --headless --check-levels
// [--level NAME] [--seeds N]` prints the table and exits 1 when a level falls short of it.
#include <array>
#include <cstdint>
#include <string>

#include "devtools/autopilot.h"

namespace kestrel {

class levelCheck {
  public:
    static constexpr size_t kStyleCount = std::size(autopilot::kStyles);
    static constexpr int kDefaultSeeds = 3;
    // Game seconds a good driver's race may last, lights to decision.
    static constexpr float kShortest = 25.f;
    static constexpr float kLongest = 60.f;

    struct row {
        std::string level;
        int seeds = 0;
        // Races won, by style in the order of autopilot::kStyles.
        std::array<int, kStyleCount> wins{};
        // Races a style did not get decided within the headless guard.
        int undecided = 0;
        // Why the level's file was refused (then nothing was raced); empty when it reads.
        std::string refused;
        // Races, of any style, in which a bot died.
        int botDeaths = 0;
        // The good driver's shortest and longest race, game seconds.
        float shortest = 0.f;
        float longest = 0.f;
        // The good driver's smallest lead over the nearest bot at the finish line, metres:
        // how close the bots come.
        float closest = 0.f;
        bool Teaches() const;
        bool InLength() const;
    };

    // Registers the flags; call before the app parses its flags.
    static void AddFlags();
    // Races one level of the progression with every style on seeds firstSeed, firstSeed + 1,
    // ... in the current data folder (its save is replaced before every race); a level whose
    // file is refused is not raced.
    static row Check(const std::string& levelName, int seeds, uint64_t firstSeed = 1);
    static std::string Header();
    static std::string Line(const row& r);
    // The whole check as the flags ask; the exit code.
    static int Run();
};

}  // namespace kestrel
