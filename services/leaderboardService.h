#pragma once
// The platform's leaderboard service as the game sees it: signing the local player in,
// reporting a score to a leaderboard, and the service's own leaderboard screen. Completion
// callbacks may come at once or later, always on the main thread. Get() is the service in use:
// whatever a platform build installs at start-up, else the local one (scores kept on this
// device).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kestrel {

class leaderboardService {
  public:
    using completion = std::function<void(bool success)>;

    virtual ~leaderboardService() = default;

    static leaderboardService& Get();
    // Replaces the service in use (null: back to the local one on next use).
    static void Install(std::unique_ptr<leaderboardService> service);

    virtual void Authenticate(completion done) = 0;
    // Fails while the player is not signed in.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, completion done) = 0;
    virtual void ShowLeaderboardUI() = 0;
};

}  // namespace kestrel
