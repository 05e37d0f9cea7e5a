#include "engine/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {

namespace {
std::filesystem::path dataFolder;
}

std::filesystem::path Files::DataFolder() {
    if (dataFolder.empty()) dataFolder = std::filesystem::current_path() / "data";
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    return dataFolder;
}

void Files::SetDataFolder(std::filesystem::path folder) { dataFolder = std::move(folder); }

std::filesystem::path Files::DataPath(std::string_view fileName) { return DataFolder() / fileName; }

std::optional<std::string> Files::ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view contents) {
    const std::filesystem::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogWarning("cannot write " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    const char* p = contents.data();
    size_t left = contents.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    const int err = errno;
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        LogWarning("cannot write " + path.string() + ": " + std::strerror(errno ? errno : err));
        ::unlink(temp.c_str());
    }
    return ok;
}

}  // namespace eng
