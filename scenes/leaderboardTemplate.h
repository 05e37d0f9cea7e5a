#pragma once
// The leaderboard screen ("Prefabs/UI/LeaderboardPfb"): a dimmed backdrop, a panel with the
// title, the "local" badge, a column head, eight score rows, the empty-list note and the close
// buttons, on its own canvas above the pages.
namespace kestrel {

class leaderboardTemplate {
  public:
    static void Register();
};

}  // namespace kestrel
