/*
 * Reads and replaces whole files through POSIX calls, and holds the process's data folder, its
 * lock and the one background writer. Both ways of writing end in ReplaceFile: WriteAtomic calls
 * it directly, WriteInBackground through the writer's thread. Read asks the writer for newer text
 * before it goes to the disk, so a caller sees its own background write at once. SetDataFolder
 * belongs before LockDataFolder, which locks the folder set at that moment.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/FolderLock.h"

namespace eng {

namespace {
std::filesystem::path dataFolder;
// Kept at namespace scope so the lock outlasts the call that took it.
std::optional<FolderLock> dataFolderLock;

constexpr std::string_view kTemporaryMark = ".tmp-";

// Made on the first call, even from Read, though its thread starts only with a write. Its
// destructor runs at normal exit and finishes the writes still waiting.
BackgroundWriter& Writer() {
    static BackgroundWriter writer;
    return writer;
}

std::string Problem(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// "<file>.tmp-<process>-<write>": two processes or two writes never share one.
void TemporaryName(const std::filesystem::path& path, std::string& name) {
    // Atomic because ReplaceFile can run on a caller's thread and on the writer's at the same
    // time.
    static std::atomic<uint64_t> writes{0};
    // Room for the longest case: 20 characters for the process, a dash, 20 digits for the count
    // and the closing null make 42.
    char numbers[48];
    const int length =
        std::snprintf(numbers, sizeof numbers, "%ld-%llu", static_cast<long>(::getpid()),
                      static_cast<unsigned long long>(++writes));
    // The third write of process 4321 to "save.json" gets "save.json.tmp-4321-3". Staying in the
    // target's folder keeps the later rename within one file system.
    name.assign(path.native()).append(kTemporaryMark).append(numbers, static_cast<size_t>(length));
}

bool IsTemporaryName(const std::string& name) {
    // The single fixed name older versions used, then the numbered ones.
    if (name.ends_with(".tmp")) return true;
    const size_t mark = name.rfind(kTemporaryMark);
    // Something must follow the mark, and only digits and dashes: "a.tmp-12-3" matches, while
    // "a.tmp-" and "a.tmp-old" do not.
    if (mark == std::string::npos || mark + kTemporaryMark.size() == name.size()) return false;
    return name.find_first_not_of("0123456789-", mark + kTemporaryMark.size()) == std::string::npos;
}

bool WriteWhole(int fd, std::string_view contents) {
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        // One call may take only part of the bytes, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too; otherwise a write that makes no progress would loop forever.
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A rename is only durable once its folder is flushed. `name` is a buffer of the caller's,
// overwritten with the folder's name.
void FlushFolderOf(const std::filesystem::path& path, std::string& name) {
    const std::string_view file = path.native();
    const size_t slash = file.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
    name.assign(slash == std::string_view::npos ? "." : file.substr(0, slash == 0 ? 1 : slash));
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

std::filesystem::path Files::DataFolder() {
    // Stored as a full path on first use, so a later change of working directory does not move the
    // folder.
    if (dataFolder.empty()) dataFolder = std::filesystem::current_path() / "data";
    // With an error code the call does not throw; a folder that could not be made shows up when a
    // file in it is opened.
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    return dataFolder;
}

void Files::SetDataFolder(std::filesystem::path folder) { dataFolder = std::move(folder); }

std::filesystem::path Files::DataPath(std::string_view fileName) { return DataFolder() / fileName; }

bool Files::LockDataFolder() {
    const std::filesystem::path folder = DataFolder();
    dataFolderLock = FolderLock::Take(folder);
    if (!dataFolderLock) return false;
    // Only after the lock is held: before that, a temporary file here might belong to another
    // process that is still writing it.
    RemoveLeftoverTemporaries(folder);
    return true;
}

Files::ReadResult Files::Read(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    ReadResult result;
    // Covers text waiting and text being written, since the disk may still hold the older contents
    // in both cases.
    if (auto newest = Writer().Newest(path)) {
        result.status = ReadResult::Status::ok;
        result.text = std::move(*newest);
        return result;
    }
    auto fail = [&](ReadResult::Status status, std::string problem) {
        result.status = status;
        result.problem = std::move(problem);
        return result;
    };
    // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return fail(ReadResult::Status::missing, "does not exist");
        return fail(ReadResult::Status::failed, Problem("cannot be opened"));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return fail(ReadResult::Status::failed, Problem("cannot be examined"));
    }
    // Checks the opened descriptor, not the path, so the file examined is the very one read below.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(ReadResult::Status::notRegular, "is not a regular file");
    }
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail(ReadResult::Status::tooLarge, tooLarge);
    }
    std::string text;
    text.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // The file may have grown since fstat: read on to the limit, one byte past it at most.
    for (;;) {
        // A full buffer grows before the next read, because a read of zero bytes would look like
        // the end of the file; this also covers a file whose reported size is 0.
        if (got == text.size()) {
            if (text.size() > maxBytes) break;
            // With a limit of 100, a 100-byte file grows the buffer to 101. If the next read finds
            // nothing, the file fits; if it finds a byte, got becomes 101 and the file is refused
            // as too large.
            text.resize(std::min<std::uintmax_t>(maxBytes + 1, text.size() + 4096));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Taken before the close, which may overwrite errno.
            const std::string why = Problem("cannot be read");
            ::close(fd);
            return fail(ReadResult::Status::failed, why);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) return fail(ReadResult::Status::tooLarge, tooLarge);
    // Cuts off the room added for growth that was not filled.
    text.resize(got);
    result.status = ReadResult::Status::ok;
    result.text = std::move(text);
    return result;
}

std::optional<std::string> Files::ReadAll(const std::filesystem::path& path) {
    ReadResult read = Read(path, kReadLimit);
    if (!read.ok()) return std::nullopt;
    // A member is not moved implicitly on return, so without the move the whole text would be
    // copied.
    return std::move(read.text);
}

std::string Files::ReplaceFile(const std::filesystem::path& path, std::string_view contents) {
    // Kept by each writing thread, so a save allocates no name.
    thread_local std::string temp;
    TemporaryName(path, temp);
    // O_EXCL makes the open fail if the name already exists, rather than write into a file or
    // through a link found there.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Returns without the unlink below, since this call created no file.
    if (fd < 0) return "cannot write " + temp + ": " + std::strerror(errno);
    std::string error;
    // The flush has to come before the rename, or a power cut could leave the new name on contents
    // that never reached the disk.
    if (!WriteWhole(fd, contents))
        error = Problem("cannot write");
    else if (::fsync(fd) != 0)
        error = Problem("cannot flush");
    // Closes whatever happened before, but keeps the first error, which is nearest the cause.
    if (::close(fd) != 0 && error.empty()) error = Problem("cannot close");
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
        error = Problem("cannot replace");
    // The old file is untouched on this path. The error text is already built, so the unlink
    // cannot change the errno it reports.
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return path.string() + " " + error;
    }
    FlushFolderOf(path, temp);  // renamed by now: its name's room serves again
#ifdef __EMSCRIPTEN__
    // The browser's data folder lives in memory: the page copies it into IndexedDB now
    // (web/pre.js; test runs have no such page).
    EM_ASM(if (Module.kestrelSyncSaves) Module.kestrelSyncSaves(););
#endif
    return {};
}

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view contents) {
    const std::string error = ReplaceFile(path, contents);
    if (!error.empty()) LogWarning(error);
    return error.empty();
}

void Files::WriteInBackground(const std::filesystem::path& path, std::string_view contents) {
    Writer().Write(path, contents);
}

void Files::DrainWrites() { Writer().Drain(); }

std::optional<std::string> Files::TakeWriteFailure(const std::filesystem::path& path) {
    return Writer().TakeFailure(path);
}

std::optional<std::filesystem::path> Files::MoveAside(const std::filesystem::path& file,
                                                      std::string& error) {
    std::filesystem::path aside;
    // With "save.bad-1" already there, the file becomes "save.bad-2".
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".bad-" + std::to_string(n);
        std::error_code ec;
        // A dangling link counts as taken too.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) break;
    }
    std::error_code ec;
    // A POSIX rename silently replaces an existing target file, which is why a free name is
    // searched for first.
    std::filesystem::rename(file, aside, ec);
    if (!ec) return aside;
    error = ec.message();
    return std::nullopt;
}

void Files::RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    // Looks at this folder only, not at those below it. If it cannot be opened, the error code
    // keeps the iterator from throwing and the loop does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || !IsTemporaryName(entry.path().filename().string()))
            continue;
        std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace eng
