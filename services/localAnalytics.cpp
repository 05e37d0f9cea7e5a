/*
 * Turns each event into a finished line of JSON when it is reported and holds the lines until a
 * send appends them together. The buffer is emptied only after the stream reports success.
 */
#include "services/localAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace kestrel {

std::filesystem::path localAnalytics::FilePath() { return eng::Files::DataPath(kFileName); }

void localAnalytics::ReportEvent(std::string_view name, const analyticsParameters& parameters) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // A named pair, not a structured binding: clang 14 cannot capture those.
    for (const auto& parameter : parameters) {
        const auto& key = parameter.first;
        // The visitor stores whichever type the parameter holds. A repeated name keeps its first
        // position and takes the later value.
        std::visit([&values, &key](const auto& v) { values[key] = v; }, parameter.second);
    }
    nlohmann::ordered_json line;
    line["event"] = name;
    line["parameters"] = std::move(values);
    buffered_.push_back(line.dump());
}

void localAnalytics::SendBufferedEvents() {
    if (buffered_.empty()) return;
    std::string text;
    for (const std::string& line : buffered_) text += line + '\n';
    std::ofstream out(FilePath(), std::ios::binary | std::ios::app);
    out << text;
    // Flushed before the check, since a write can sit in the stream's own buffer and fail only
    // when pushed out.
    out.flush();
    if (!out) {
        eng::LogWarning("analytics: could not write " + FilePath().string() + "; " +
                        std::to_string(buffered_.size()) + " events kept for the next send");
        return;
    }
    buffered_.clear();
}

}  // namespace kestrel
