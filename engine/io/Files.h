#pragma once
// The persistent data folder and whole-file reading and writing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Files {
  public:
    // Where the game keeps the player's files; created on first use.
    static std::filesystem::path DataFolder();
    static void SetDataFolder(std::filesystem::path folder);
    static std::filesystem::path DataPath(std::string_view fileName);

    static std::optional<std::string> ReadAll(const std::filesystem::path& path);
    // Replaces the file in one step: writes a temporary file beside it, flushes it to disk and
    // renames it over the old one, so a failure at any point leaves the old file intact.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view contents);
};

}  // namespace eng
