/*
 * Routes each log line through Emit, which joins the parts and picks where they go: the innermost
 * capture, the log file, stderr. The current capture, the verbose flag and the open file are
 * shared state for the whole program, with no locking.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <memory>

namespace eng {

namespace {
LogCapture* currentCapture = nullptr;
bool verbose = true;
std::unique_ptr<LogFile> logFile;

constexpr std::string_view kWarningPrefix = "warning: ";
}  // namespace

void Emit(std::string_view prefix, std::initializer_list<std::string_view> parts) {
    static std::string text;
    // Assigning reuses the buffer's room, so a line allocates only when it is longer than any
    // before it.
    text.assign(prefix);
    for (std::string_view part : parts) text.append(part);
    if (currentCapture) {
        currentCapture->lines_.push_back(text);
        // A capture that isn't quiet keeps its copy and lets the line go on to the file and
        // stderr.
        if (currentCapture->quiet_) return;
    }
    if (logFile) logFile->Write(text);
    if (verbose || prefix == kWarningPrefix) std::fprintf(stderr, "%s\n", text.c_str());
}

void Log(std::string_view line) { Emit("", {line}); }

void LogWarning(std::string_view line) { Emit(kWarningPrefix, {line}); }

void Log(std::initializer_list<std::string_view> parts) { Emit("", parts); }

void LogWarning(std::initializer_list<std::string_view> parts) { Emit(kWarningPrefix, parts); }

void SetLogVerbose(bool on) { verbose = on; }

bool LogVerbose() { return verbose; }

bool OpenLogFile(const std::filesystem::path& path, std::uintmax_t limit) {
    auto file = std::make_unique<LogFile>(path, limit);
    // The new file is tried before the old one is let go: on failure the old file stays in use and
    // receives the warning.
    if (!file->isOpen()) {
        LogWarning("cannot write the log file " + path.string());
        return false;
    }
    logFile = std::move(file);
    return true;
}

void CloseLogFile() { logFile.reset(); }

// Each capture remembers the one it covers and puts it back when it ends, so captures must end in
// the reverse order of their creation.
LogCapture::LogCapture() : outer_(currentCapture) { currentCapture = this; }

LogCapture::~LogCapture() { currentCapture = outer_; }

// Looks within single lines, prefix included; text spread over two lines isn't found.
bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng
