#pragma once
// The analytics SDK of this build: events are kept in memory and, when sent, appended to
// "analytics.jsonl" in the data folder, one JSON object per line in report order:
// {"event":"level_start","parameters":{"level_number":1,"level_count":1,"level_random":0}}
// Parameters keep their order; integers, booleans and texts keep their JSON types.
#include <filesystem>
#include <string>
#include <vector>

#include "services/analyticsSdk.h"

namespace kestrel {

class localAnalytics : public analyticsSdk {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // The file the events go to, in the data folder of the moment.
    static std::filesystem::path FilePath();

    void ReportEvent(std::string_view name, const analyticsParameters& parameters) override;
    // Appends the buffer to the file; on a failed write the events stay buffered for the next
    // send, with a warning.
    void SendBufferedEvents() override;

  private:
    std::vector<std::string> buffered_;
};

}  // namespace kestrel
