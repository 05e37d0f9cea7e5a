#pragma once
// Reading what a JsonReader found wrong, in tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonProblem.h"

// Whether one problem's text ("file: field message") contains part.
inline bool Mentions(const std::vector<eng::JsonProblem>& problems, std::string_view part) {
    for (const eng::JsonProblem& problem : problems)
        if (problem.Text().find(part) != std::string::npos) return true;
    return false;
}

// The first problem's text, for a failure message.
inline std::string FirstText(const std::vector<eng::JsonProblem>& problems) {
    return problems.empty() ? "no problems" : problems.front().Text();
}
