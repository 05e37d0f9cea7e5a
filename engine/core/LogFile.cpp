#include "engine/core/LogFile.h"

#include <chrono>
#include <system_error>

namespace eng {

namespace {

double SecondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

LogFile::LogFile(std::filesystem::path path, std::uintmax_t limit)
    : path_(std::move(path)), limit_(limit), openedAt_(SecondsNow()) {
    std::error_code ec;
    const std::uintmax_t existing = std::filesystem::file_size(path_, ec);
    size_ = ec ? 0 : existing;
    if (size_ >= limit_)
        Rotate();
    else
        file_ = std::fopen(path_.c_str(), "a");
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

std::filesystem::path LogFile::rotatedPath() const { return path_.string() + ".1"; }

void LogFile::Write(std::string_view line) {
    char stamp[24];
    const int stampLength = std::snprintf(stamp, sizeof stamp, "%9.3f ", SecondsNow() - openedAt_);
    // A single line longer than the whole file may hold is cut, so the bound holds.
    const std::uintmax_t room = static_cast<std::uintmax_t>(stampLength) + 1;
    if (room + line.size() > limit_) line = line.substr(0, limit_ > room ? limit_ - room : 0);
    const std::uintmax_t length = room + line.size();
    if (size_ > 0 && size_ + length > limit_) Rotate();
    if (!file_) return;
    std::fwrite(stamp, 1, static_cast<size_t>(stampLength), file_);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
    size_ += length;
}

void LogFile::Rotate() {
    if (file_) std::fclose(file_);
    std::error_code ec;
    std::filesystem::rename(path_, rotatedPath(), ec);
    // If the rename failed the old lines are dropped rather than letting the file grow.
    file_ = std::fopen(path_.c_str(), "w");
    size_ = 0;
}

}  // namespace eng
