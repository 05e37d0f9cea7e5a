#pragma once
// A log file that stays bounded: lines are appended and flushed one by one (a crash keeps all
// but the line being written), each stamped with the seconds since the file was opened. When
// a line would take the file past `limit` bytes, the file becomes "<name>.1", replacing an
// older one, and a new file starts; the two together never pass twice the limit. A file
// already past the limit when opened is rotated first. Main thread only.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace eng {

class LogFile {
  public:
    static constexpr std::uintmax_t kDefaultLimit = std::uintmax_t{1} << 20;

    LogFile(std::filesystem::path path, std::uintmax_t limit = kDefaultLimit);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False when the file could not be opened; lines written then go nowhere.
    bool isOpen() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path rotatedPath() const;

    void Write(std::string_view line);

  private:
    void Rotate();

    std::filesystem::path path_;
    std::uintmax_t limit_;
    std::uintmax_t size_ = 0;
    std::FILE* file_ = nullptr;
    double openedAt_ = 0.0;
};

}  // namespace eng
