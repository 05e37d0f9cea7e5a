/*
 * Keeps the program's flag list and the values given on the command line in statics shared by the
 * whole process. Parse checks the arguments against the list, seeds the random generator if asked
 * and picks the data folder; the lookups then read the stored values. SetIdentity and AddFlag
 * therefore have to be called before Parse, which uses the names and flags they set.
 */
#include "engine/app/App.h"

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"

namespace eng {

namespace {
std::string organisation = "Studio";
std::string application = "App";
std::filesystem::path projectFolder = ".";
std::map<std::string, std::string, std::less<>> given;

std::filesystem::path PrefPath() {
    char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!pref) {
        LogWarning(std::string("no persistent data folder from SDL: ") + SDL_GetError() +
                   "; using ./data");
        return std::filesystem::current_path() / "data";
    }
    // Copied before SDL_free, as SDL leaves the buffer for the caller to release.
    std::filesystem::path p(pref);
    SDL_free(pref);
    return p;
}
}  // namespace

std::vector<App::Flag>& App::Flags() {
    // A function-local static is built on the first call, so flags can be added even during the
    // static initialisation of other files.
    static std::vector<Flag> flags = {
        {"headless", "", "run the world without a window"},
        {"editor", "", "development mode: keep data in the project's editor-data folder"},
        {"seed", "N", "seed the random generator, making a run reproducible"},
        {"data-dir", "DIR", "keep the player's files in DIR"},
        {"verbose", "", "debug log lines to stderr too (they always go to the log file)"},
        {"help", "", "list the flags and exit"},
    };
    return flags;
}

void App::SetIdentity(std::string org, std::string app, std::filesystem::path project) {
    organisation = std::move(org);
    application = std::move(app);
    projectFolder = std::move(project);
}

void App::AddFlag(std::string name, std::string valueName, std::string help) {
    for (auto& f : Flags())
        if (f.name == name) return;
    Flags().push_back({std::move(name), std::move(valueName), std::move(help)});
}

std::string App::Usage() {
    std::string text = "usage: " + application + " [flags]\n";
    for (const auto& f : Flags()) {
        std::string left = "  --" + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
        // The entry for --seed N is 10 characters with its indent and is padded to 24; a longer
        // one just pushes its help text to the right.
        if (left.size() < 24) left.resize(24, ' ');
        text += left + " " + f.help + "\n";
    }
    return text;
}

// Returns nothing when the run should go on, or else an exit code: 0 after help, 2 after a bad
// argument. Help is answered only once the arguments have been read, so an unknown flag beside it
// still ends in 2.
std::optional<int> App::Parse(int argc, const char* const* argv) {
    given.clear();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const Flag* flag = nullptr;
        if (arg.starts_with("--"))
            for (const auto& f : Flags())
                if (f.name == arg.substr(2)) flag = &f;
        if (!flag) {
            std::fprintf(stderr, "unknown flag: %s\n%s", argv[i], Usage().c_str());
            return 2;
        }
        std::string value;
        if (!flag->valueName.empty()) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "--%s needs a value (%s)\n%s", flag->name.c_str(),
                             flag->valueName.c_str(), Usage().c_str());
                return 2;
            }
            value = argv[++i];
        }
        // A flag without a value is stored with empty text, so Has tests for presence; a flag
        // given twice keeps its last value.
        given[flag->name] = value;
    }
    if (Has("help")) {
        std::printf("%s", Usage().c_str());
        return 0;
    }
    if (Has("seed")) {
        const std::string s = Value("seed");
        uint64_t seed = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
        // The whole text must be used up: 12x stops at the x and is refused, as is a number too
        // large for 64 bits.
        if (ec != std::errc() || end != s.data() + s.size()) {
            std::fprintf(stderr, "--seed needs a whole number, not '%s'\n", s.c_str());
            return 2;
        }
        Random::Seed(seed);
    }
    // PrefPath is called only when neither flag decides, because SDL creates the folder as it
    // looks it up.
    if (Has("data-dir"))
        Files::SetDataFolder(Value("data-dir"));
    else if (IsEditor())
        Files::SetDataFolder(projectFolder / "editor-data");
    else
        Files::SetDataFolder(PrefPath());
    return std::nullopt;
}

bool App::Has(std::string_view name) { return given.contains(name); }

std::string App::Value(std::string_view name, std::string_view fallback) {
    auto it = given.find(name);
    return it == given.end() ? std::string(fallback) : it->second;
}

int App::IntValue(std::string_view name, int fallback) {
    const std::string v = Value(name);
    int out = fallback;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || end != v.data() + v.size()) return fallback;
    return out;
}

float App::FloatValue(std::string_view name, float fallback) {
    const std::string v = Value(name);
    // On empty text strtof would leave end at the terminator and return 0, so the fallback has to
    // be taken here.
    if (v.empty()) return fallback;
    char* end = nullptr;
    const float out = std::strtof(v.c_str(), &end);
    return end && *end == '\0' ? out : fallback;
}

bool App::IsEditor() { return Has("editor"); }

bool App::IsHeadless() { return Has("headless"); }

const std::filesystem::path& App::ProjectFolder() { return projectFolder; }

}  // namespace eng
