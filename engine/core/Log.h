#pragma once
// One-line engine log. Lines go to stderr; a LogCapture in scope also collects them (tests).
#include <string>
#include <string_view>
#include <vector>

namespace eng {

void Log(std::string_view line);
void LogWarning(std::string_view line);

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
    // When quiet, captured lines are not echoed to stderr.
    void SetQuiet(bool quiet) { quiet_ = quiet; }

  private:
    friend void Emit(std::string_view prefix, std::string_view line);
    std::vector<std::string> lines_;
    LogCapture* outer_;
    bool quiet_ = true;
};

}  // namespace eng
