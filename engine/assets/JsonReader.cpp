/*
 * Appends to the reader's problem list; Fail also returns false, so a failing read can return its
 * result directly.
 */
#include "engine/assets/JsonReader.h"

namespace eng {

void JsonReader::Warn(std::string_view key, std::string_view problem) {
    problems_.push_back({source_, key.empty() ? path_ : Child(key), std::string(problem)});
}

bool JsonReader::Fail(const std::string& path, std::string_view problem) {
    problems_.push_back({source_, path, std::string(problem)});
    return false;
}

}  // namespace eng
