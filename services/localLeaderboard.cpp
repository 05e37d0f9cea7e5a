/*
 * Keeps all leaderboards in one JSON object that maps an id to an array of scores with dates.
 * Nothing is cached: each lookup parses the file again, and a report reads everything, changes one
 * board and writes everything back. Sign-in guards only reporting; reading scores and showing the
 * screen work without it.
 */
#include "services/localLeaderboard.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "services/localServicesSO.h"
#include "ui/leaderboardUI.h"

namespace kestrel {

namespace {
using json = nlohmann::ordered_json;

std::string Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The whole file; an unreadable one is set aside (never overwritten) and a new one begun.
json ReadBoards() {
    const auto path = localLeaderboard::FilePath();
    const auto text = eng::Files::ReadAll(path);
    if (!text) return json::object();
    // With exceptions off, a syntax error gives a discarded value. That is no object either, so
    // broken JSON and valid JSON of another shape both go on to be set aside.
    json boards = json::parse(*text, nullptr, false);
    if (boards.is_object()) return boards;
    std::filesystem::path aside = path;
    aside += ".bad";
    // Takes the first free name: ".bad", then ".bad-1", ".bad-2", so files set aside earlier are
    // kept.
    for (int n = 1; std::filesystem::exists(aside); ++n) {
        aside = path;
        aside += ".bad-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    eng::LogWarning("leaderboard: " + path.string() + " is unreadable; kept as " +
                    aside.filename().string());
    return json::object();
}

std::vector<localLeaderboard::score> ScoresOf(const json& board) {
    std::vector<localLeaderboard::score> scores;
    if (!board.is_array()) return scores;
    for (const json& entry : board) {
        if (!entry.is_object() || !entry.contains("score") || !entry["score"].is_number_integer())
            continue;
        scores.push_back({entry["score"].get<int64_t>(), entry.value("date", std::string())});
    }
    // ReportScore finds its insertion point by relying on this descending order, whatever order
    // the file had. Equal scores keep their file order.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const auto& a, const auto& b) { return a.value > b.value; });
    return scores;
}
}  // namespace

std::filesystem::path localLeaderboard::FilePath() { return eng::Files::DataPath(kFileName); }

std::vector<localLeaderboard::score> localLeaderboard::Scores(const std::string& leaderboardId) {
    const json boards = ReadBoards();
    return boards.contains(leaderboardId) ? ScoresOf(boards[leaderboardId]) : std::vector<score>{};
}

void localLeaderboard::Authenticate(completion done) {
    const bool fails = localServicesSO::Current()->leaderboard.signInFails;
    // A refusal leaves an earlier successful sign-in in force.
    if (!fails) signedIn_ = true;
    if (done) done(!fails);
}

void localLeaderboard::ReportScore(int64_t value, const std::string& leaderboardId,
                                   completion done) {
    bool kept = false;
    if (signedIn_) {
        json boards = ReadBoards();
        // Indexing adds a null entry for a new id, which ScoresOf reads as an empty list.
        std::vector<score> scores = ScoresOf(boards[leaderboardId]);
        const bool known = std::any_of(scores.begin(), scores.end(),
                                       [value](const score& s) { return s.value == value; });
        if (!known) {
            // Goes before the first lower score: 40 joins 50, 30, 10 between 50 and 30. With no
            // lower score it goes last.
            const auto at = std::find_if(scores.begin(), scores.end(),
                                         [value](const score& s) { return s.value < value; });
            scores.insert(at, {value, Today()});
        }
        // A new score below a full list of 100 is inserted as number 101 and dropped here; the
        // report still succeeds if the write does.
        if (scores.size() > kKeptScores) scores.resize(kKeptScores);
        json board = json::array();
        for (const score& s : scores) board.push_back({{"score", s.value}, {"date", s.date}});
        boards[leaderboardId] = std::move(board);
        kept = eng::Files::WriteAtomic(FilePath(), boards.dump(2) + "\n");
        if (!kept) eng::LogWarning("leaderboard: could not write " + FilePath().string());
    }
    if (done) done(kept);
}

void localLeaderboard::ShowLeaderboardUI() {
    if (screen_) return;
    eng::GameObject* screen = eng::Templates::Instantiate(kScreenTemplate);
    if (!screen) return;
    screen_ = screen;
    // An empty object has no first board, hence the check before begin(). The ordered JSON type
    // keeps file order, so begin() is the board written first.
    const json boards = ReadBoards();
    auto* page = screen->GetComponent<leaderboardUI>();
    if (page)
        page->SetScores(boards.empty() ? std::vector<score>{} : ScoresOf(boards.begin().value()));
}

}  // namespace kestrel
