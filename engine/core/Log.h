#pragma once
// One-line engine log. A LogCapture in scope collects the lines (tests). Otherwise every line
// goes to the log file once one is open; warnings also go to stderr, plain lines only while
// the log is verbose. The log starts verbose, so tools and tests print everything until the
// app routes it. Main thread only. A line is put together in one kept buffer, so logging
// allocates nothing outside a capture; a line of several parts is passed as its parts.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogFile.h"

namespace eng {

void Log(std::string_view line);
void LogWarning(std::string_view line);
// The parts joined into one line: eng::Log({name, " SET FINAL"}).
void Log(std::initializer_list<std::string_view> parts);
void LogWarning(std::initializer_list<std::string_view> parts);

void SetLogVerbose(bool verbose);
bool LogVerbose();
// Appends every later line to the file at path (see LogFile), replacing the file in use.
// False, with a warning, when it cannot be opened.
bool OpenLogFile(const std::filesystem::path& path, std::uintmax_t limit = LogFile::kDefaultLimit);
void CloseLogFile();

// Collects every line logged while it lives; captures nest (the innermost one collects).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines as logged; warnings carry a "warning: " prefix.
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    // When quiet, captured lines go nowhere else; otherwise they are routed as usual.
    void SetQuiet(bool quiet) { quiet_ = quiet; }

  private:
    friend void Emit(std::string_view prefix, std::initializer_list<std::string_view> parts);
    std::vector<std::string> lines_;
    LogCapture* outer_;
    bool quiet_ = true;
};

}  // namespace eng
