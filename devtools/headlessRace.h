#pragma once
// Races played without a window by the autopilot, from the start-up scene on, one report
// line per race: `kestrelmark --headless [--races N] [--level NAME] [--seed S] [--pilot P]`.
#include <filesystem>
#include <functional>
#include <string>

namespace eng {
class World;
}

namespace kestrel {

class headlessRace {
  public:
    struct result {
        int level = 0;  // the level's number as the player sees it (passed levels + 1)
        std::string scene;
        bool win = false;
        int place = 0;  // 1 to 3; 0 when the player did not finish
        int multiplier = 0;
        int coins = 0;
        float time = 0.f;  // game seconds from the start lights' end to the decision
        bool decided = false;
        bool botDied = false;  // a bot died, which also decides a race (as a loss)
        // Metres the player led the nearest bot by when crossing the finish line (negative:
        // behind it); 0 when the player never crossed it.
        float lead = 0.f;
    };

    // Frames are 1/60 s. Every race ends on its own rules (unfinishedRaceRule ends one the
    // player can no longer finish); this many seconds of frames, whatever the time scale,
    // are only a last guard, after which the race is reported undecided.
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr float kMaxRaceSeconds = 900.f;
    // Scratch data folders in the system's temporary folder: this, then the process id.
    static constexpr const char* kScratchPrefix = "kestrelmark-race-";

    // Registers the flags of the headless race; call before the app parses its flags.
    static void AddFlags();
    // Plays the races the flags ask for and prints their lines and a summary. The exit code.
    static int Run();

    // Plays the next race in world, whose active scene is "Loading" or a level: steps until
    // the race is decided and the autopilot has left the level. afterStep, when given, runs
    // after every frame (a window shows it).
    static result PlayNext(eng::World& world, const std::function<void()>& afterStep = {});
    static std::string Line(const result& r);
    // Turns the autopilot on in the style --pilot names; false, with a message, for an
    // unknown one.
    static bool ChoosePilot();
    // Points the data folder at a new empty one, so the autopilot's races leave the player's
    // own save alone; nothing when a data folder was named on the command line. Returns the
    // folder to remove at the end (empty when none was made). Scratch folders of runs that
    // were killed are removed first.
    static std::filesystem::path UseScratchDataFolder();
    // Removes the scratch folders in `within` that no running process holds.
    static void RemoveAbandonedScratchFolders(const std::filesystem::path& within);
    // The game's log, in the data folder (with the older half in "kestrelmark.log.1").
    static constexpr const char* kLogFileName = "kestrelmark.log";

    // Locks the data folder for this run and starts the log file in it, so only one process
    // ever writes it; false, saying so, when another game holds the folder.
    [[nodiscard]] static bool LockDataFolder();
    // What a second game on one data folder is told.
    static std::string AlreadyRunning();
    // Writes a save that makes the start-up scene open that level; false when the
    // progression list does not name it.
    static bool ChooseLevel(const std::string& levelName);
};

}  // namespace kestrel
