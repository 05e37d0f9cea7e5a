/*
 * Get and Install share one slot for the leaderboard service; localLeaderboard fills in when none
 * has been installed.
 */
#include "services/leaderboardService.h"

#include "services/localLeaderboard.h"
#include "services/sdkSlot.h"

namespace kestrel {

leaderboardService& leaderboardService::Get() {
    return sdkSlot<leaderboardService>::GetOr<localLeaderboard>();
}

void leaderboardService::Install(std::unique_ptr<leaderboardService> service) {
    sdkSlot<leaderboardService>::Set(std::move(service));
}

}  // namespace kestrel
