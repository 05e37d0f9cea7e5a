// The engine must stand on its own: no file under engine/ includes a game header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// Walks the engine folder recursively and searches each line of its regular files for an include
// of a game folder, reporting the file and line number of a hit.
TEST(Layering, EngineIncludesNoGameHeader) {
    namespace fs = std::filesystem;
    // The folder must follow the quote or bracket directly, so "ui/Menu.h" matches and
    // "engine/ui/Font.h" does not.
    const std::regex gameInclude(
        R"(#\s*include\s*["<](game|racers|vehicles|ui|services|devtools|scenes|app)/)");
    int files = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(KESTREL_SOURCE_DIR) / "engine")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            EXPECT_FALSE(std::regex_search(line, gameInclude))
                << entry.path().string() << ":" << n << ": " << line;
    }
    EXPECT_GT(files, 10) << "the engine folder was not found";
}

}  // namespace
