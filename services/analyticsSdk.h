#pragma once
// The analytics SDK as the game sees it: named events with ordered parameter maps, kept in a
// buffer until the SDK sends them. Get() is the SDK in use: whatever a platform build installs
// at start-up, else the local one, which writes the events to a file in the data folder.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kestrel {

// A parameter's value: a 32-bit integer, a boolean or a text.
using analyticsValue = std::variant<int32_t, bool, std::string>;
// Parameters in the order they were added.
using analyticsParameters = std::vector<std::pair<std::string, analyticsValue>>;

class analyticsSdk {
  public:
    virtual ~analyticsSdk() = default;

    static analyticsSdk& Get();
    // Replaces the SDK in use (null: back to the local one on next use), at start-up before
    // anything is reported; what the old one still holds is dropped.
    static void Install(std::unique_ptr<analyticsSdk> sdk);
    // Sends what the SDK in use still holds; the app calls it on the way out.
    static void Shutdown();

    // Adds one event to the buffer.
    virtual void ReportEvent(std::string_view name, const analyticsParameters& parameters) = 0;
    // Sends the buffered events at once.
    virtual void SendBufferedEvents() = 0;
};

}  // namespace kestrel
