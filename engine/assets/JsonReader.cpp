#include "engine/assets/JsonReader.h"

namespace eng {

std::string JsonReader::Where(std::string_view key) const {
    return source_ + ": " + (key.empty() ? path_ : Child(key));
}

void JsonReader::Warn(std::string_view key, std::string_view problem) {
    ok_ = false;
    LogWarning(Where(key) + " " + std::string(problem));
}

bool JsonReader::Fail(const std::string& path, std::string_view problem) {
    ok_ = false;
    LogWarning(source_ + ": " + path + " " + std::string(problem));
    return false;
}

}  // namespace eng
