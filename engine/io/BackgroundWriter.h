#pragma once
// Replaces whole files on a thread of its own, so the caller never waits for the disk. Per path
// only the newest contents asked for are kept: a write asked for while an older one is still
// waiting replaces it, so a burst of saves costs one write. Each write goes through
// Files::ReplaceFile, so the file on disk always holds one complete state. Each path keeps its
// two text buffers (waiting, being written) for its next writes, so saving a small file again
// allocates nothing; a large file's room is given back after its write.
//
// Thread-safe. It never logs (the log belongs to the main thread): a failed write is kept for
// TakeFailure. The destructor drains before it stops the thread, so nothing asked for is lost
// on a normal exit.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace eng {

class BackgroundWriter {
  public:
    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Write(const std::filesystem::path& path, std::string_view contents);
    // The newest contents asked for path and not yet on disk; what a read would find once
    // everything is written.
    std::optional<std::string> Newest(const std::filesystem::path& path) const;
    // Returns once everything asked for so far is on disk or has failed.
    void Drain();
    // Why the last write of path failed, once; nothing when none failed since the last call.
    std::optional<std::string> TakeFailure(const std::filesystem::path& path);

    // Text buffers up to this size are kept for the path's next write (saves are far smaller).
    static constexpr size_t kKeptBytes = size_t{64} << 10;

  private:
    // One per path ever written; never removed, so the writer thread may use one unlocked.
    struct File {
        std::filesystem::path path;
        std::string waiting;  // under mutex_
        bool isWaiting = false;
        std::string writing;  // the writer thread's while this is writing_
    };
    File* Find(const std::filesystem::path& path);
    const File* Find(const std::filesystem::path& path) const;
    void Run();
    // Keeps or clears the failure of a write that has ended; under mutex_.
    void Record(const std::filesystem::path& path, const std::string& error);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<File> files_;
    size_t waitingCount_ = 0;
    // The write under way: taken from its waiting text but not on disk yet.
    File* writing_ = nullptr;
    std::map<std::filesystem::path, std::string> failures_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace eng
