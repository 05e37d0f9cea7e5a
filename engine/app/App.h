#pragma once
// Command-line flags and app-wide facts (editor mode, headless mode, identity).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class App {
  public:
    struct Flag {
        std::string name;       // without the leading "--"
        std::string valueName;  // empty for a switch
        std::string help;
    };

    // Names the data folder (SDL's pref path is <org>/<app>) and the project folder used in
    // editor mode.
    static void SetIdentity(std::string organisation, std::string application,
                            std::filesystem::path projectFolder);
    // Adds a flag to the ones the engine knows (--headless, --editor, --seed, --data-dir,
    // --verbose, --help). Call before Parse.
    static void AddFlag(std::string name, std::string valueName, std::string help);
    // Reads the command line. Returns an exit code when the program should stop now (0 after
    // --help, 2 after an unknown flag or a missing value), nothing to go on. Applies the
    // engine's own flags: the random seed and the data folder (the app routes the log by
    // --verbose itself, so parsing in tests leaves the log alone).
    static std::optional<int> Parse(int argc, const char* const* argv);

    static bool Has(std::string_view name);
    static std::string Value(std::string_view name, std::string_view fallback = "");
    static int IntValue(std::string_view name, int fallback);
    static float FloatValue(std::string_view name, float fallback);
    static std::string Usage();

    static bool IsEditor();
    static bool IsHeadless();
    static const std::filesystem::path& ProjectFolder();

  private:
    static std::vector<Flag>& Flags();
};

}  // namespace eng
