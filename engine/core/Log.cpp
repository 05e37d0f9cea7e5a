#include "engine/core/Log.h"

#include <cstdio>

namespace eng {

namespace {
LogCapture* currentCapture = nullptr;
}

void Emit(std::string_view prefix, std::string_view line) {
    std::string text;
    text.reserve(prefix.size() + line.size());
    text.append(prefix).append(line);
    if (currentCapture) {
        currentCapture->lines_.push_back(text);
        if (currentCapture->quiet_) return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

void Log(std::string_view line) { Emit("", line); }

void LogWarning(std::string_view line) { Emit("warning: ", line); }

LogCapture::LogCapture() : outer_(currentCapture) { currentCapture = this; }

LogCapture::~LogCapture() { currentCapture = outer_; }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng
