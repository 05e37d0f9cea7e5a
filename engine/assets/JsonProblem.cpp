/*
 * Formats problems found in designer data as single lines and sends them to the log.
 */
#include "engine/assets/JsonProblem.h"

#include "engine/core/Log.h"

namespace eng {

std::string JsonProblem::Text() const { return file + ": " + field + " " + message; }

void LogProblems(const std::vector<JsonProblem>& problems) {
    for (const JsonProblem& problem : problems) LogWarning(problem.Text());
}

}  // namespace eng
