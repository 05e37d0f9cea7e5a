#pragma once
// A temporary folder for one bench process: two benches run side by side (base and new) must
// not empty each other's save folder.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace benchFolder {

inline std::filesystem::path ForThisProcess(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

}  // namespace benchFolder
