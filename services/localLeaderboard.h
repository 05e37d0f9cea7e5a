#pragma once
// The leaderboard service of this build. Sign-in succeeds unless the local services' settings
// ("LocalServices", leaderboard.signInFails) refuse it; reported scores are kept in
// "leaderboard.json" in the data folder, best first, replaced atomically at every report; the
// leaderboard screen is a page of the game ("Prefabs/UI/LeaderboardPfb") on its own canvas
// above everything, showing the scores kept on this device.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "services/leaderboardService.h"

namespace eng {
class GameObject;
}

namespace kestrel {

class localLeaderboard : public leaderboardService {
  public:
    static constexpr const char* kFileName = "leaderboard.json";
    static constexpr const char* kScreenTemplate = "Prefabs/UI/LeaderboardPfb";
    // The best this many scores of each leaderboard are kept.
    static constexpr size_t kKeptScores = 100;

    struct score {
        int64_t value = 0;
        std::string date;  // when it was first posted, "YYYY-MM-DD" local time
    };

    void Authenticate(completion done) override;
    // Keeps the score (an equal score already kept is not added again); fails while signed
    // out or when the file cannot be written.
    void ReportScore(int64_t score, const std::string& leaderboardId, completion done) override;
    // Opens the screen with the first leaderboard of the file; nothing when it is open already.
    void ShowLeaderboardUI() override;

    bool signedIn() const { return signedIn_; }

    static std::filesystem::path FilePath();
    // The kept scores of a leaderboard, best first; empty when there are none.
    static std::vector<score> Scores(const std::string& leaderboardId);

  private:
    bool signedIn_ = false;
    eng::Ref<eng::GameObject> screen_;
};

}  // namespace kestrel
