#pragma once
// One thing wrong in designer data: the file, the field, and what is wrong with it. Readers
// collect these; the caller decides whether to log them, refuse the record or show them.
#include <string>
#include <vector>

namespace eng {

struct JsonProblem {
    std::string file;     // "GameplaySettings.json"
    std::string field;    // "bikeUpgrades[2].speedMultiplier"
    std::string message;  // "is not a number"

    // "file: field message", the form of every log line and error made from it.
    std::string Text() const;
    bool operator==(const JsonProblem&) const = default;
};

// Logs each problem as a warning, in the order found.
void LogProblems(const std::vector<JsonProblem>& problems);

}  // namespace eng
