#pragma once
// The leaderboard screen of this build: the scores the local player has posted, best first,
// marked as kept on this device only. It lies on its own canvas above every page and blocks
// the taps to what lies under it until it is closed.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/localLeaderboard.h"

namespace eng {
class Text;
}

namespace kestrel {

class leaderboardUI : public eng::Behaviour {
  public:
    // The open screen, or null.
    static inline leaderboardUI* Instance = nullptr;
    struct row {
        eng::Ref<eng::GameObject> object;
        eng::Ref<eng::Text> rank;
        eng::Ref<eng::Text> coins;
        eng::Ref<eng::Text> date;
    };
    // The rows from the top; scores beyond them are not shown.
    std::vector<row> rows;
    // Shown instead of the rows when there is no score yet.
    eng::Ref<eng::GameObject> emptyObj;

    // Fills the rows from the best score down and hides the unused ones.
    void SetScores(const std::vector<localLeaderboard::score>& scores);
    // Closes the screen.
    void PressCloseButton();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kestrel
