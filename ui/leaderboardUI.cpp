/*
 * Copies a score list into a fixed set of row widgets, and keeps the static pointer to the open
 * screen while its object lives.
 */
#include "ui/leaderboardUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace kestrel {

void leaderboardUI::Awake() { Instance = this; }

void leaderboardUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void leaderboardUI::SetScores(const std::vector<localLeaderboard::score>& scores) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const row& r = rows[i];
        // With 10 rows and 3 scores, rows 0 to 2 are filled and the others only hidden, their old
        // texts untouched.
        const bool used = i < scores.size();
        if (r.object) r.object->SetActive(used);
        if (!used) continue;
        if (r.rank) r.rank->SetText(std::to_string(i + 1));
        if (r.coins) r.coins->SetText(std::to_string(scores[i].value));
        if (r.date) r.date->SetText(scores[i].date);
    }
    if (emptyObj) emptyObj->SetActive(scores.empty());
}

void leaderboardUI::PressCloseButton() { eng::Destroy(&gameObject()); }

}  // namespace kestrel
