#pragma once
// The persistent data folder and whole-file reading and writing.
#include <cstdint>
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
    // Locks the data folder for this process for the rest of its run, then removes what
    // killed writes left in it. False when another process holds it.
    [[nodiscard]] static bool LockDataFolder();

    // Reads larger than this are refused by ReadAll (fonts and designer data stay far below).
    static constexpr std::uintmax_t kReadLimit = std::uintmax_t{64} << 20;

    struct ReadResult {
        enum class Status { ok, missing, notRegular, tooLarge, failed };
        Status status = Status::missing;
        std::string text;  // the contents, when ok
        // For messages, when not ok: "is not a regular file", "is larger than 1048576 bytes".
        std::string problem;
        bool ok() const { return status == Status::ok; }
    };
    // Reads a regular file of at most maxBytes. Anything else (a FIFO, a device, a link to
    // one) is refused without being opened for reading, so it can neither block nor flood.
    // A background write still waiting for path is what is read.
    [[nodiscard]] static ReadResult Read(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes);
    // Read up to kReadLimit; nothing unless it worked.
    [[nodiscard]] static std::optional<std::string> ReadAll(const std::filesystem::path& path);

    // Replaces the file in one step: writes a temporary file of a name no other write uses,
    // flushes it, renames it over the old one and flushes the folder, so a failure or a power
    // cut at any point leaves either the old or the new file whole. Returns why it failed,
    // empty when it worked; logs nothing, so any thread may call it.
    [[nodiscard]] static std::string ReplaceFile(const std::filesystem::path& path,
                                                 std::string_view contents);
    // ReplaceFile on this thread; a failure is logged.
    [[nodiscard]] static bool WriteAtomic(const std::filesystem::path& path,
                                          std::string_view contents);
    // ReplaceFile on the background writer; returns at once. Writes asked for one path land
    // in order, only the newest waiting one is written. The contents are copied into room
    // kept from the path's last write.
    static void WriteInBackground(const std::filesystem::path& path, std::string_view contents);
    // Waits until every background write asked for so far is on disk or has failed.
    static void DrainWrites();
    // Why the last background write of path failed, reported once.
    [[nodiscard]] static std::optional<std::string> TakeWriteFailure(
        const std::filesystem::path& path);
    // Keeps a damaged file beside the one that will replace it: renames it to the first
    // "<file>.bad-N" (N from 1) not taken yet, so an earlier kept file is never replaced.
    // Returns the new path, or nothing with the reason in `error`.
    [[nodiscard]] static std::optional<std::filesystem::path> MoveAside(
        const std::filesystem::path& file, std::string& error);
    // Removes the temporary files of writes that never finished (the process was killed).
    // Only safe while no write into folder is under way.
    static void RemoveLeftoverTemporaries(const std::filesystem::path& folder);
};

}  // namespace eng
