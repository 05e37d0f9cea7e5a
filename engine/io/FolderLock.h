#pragma once
// An exclusive lock on a folder, held while the object lives: a second lock on the same folder,
// from this process or another, is refused. The system drops it when the process ends, so a
// killed game never leaves its folder locked.
#include <filesystem>
#include <optional>

namespace eng {

class FolderLock {
  public:
    // The file inside the folder that carries the lock.
    static constexpr const char* kFileName = ".lock";

    // Nothing when someone else holds the folder or it cannot be locked.
    static std::optional<FolderLock> Take(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace eng
