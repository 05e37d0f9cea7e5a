/*
 * Passes sign-in, score and screen requests from one lasting component to the leaderboard service,
 * and remembers in loginSuccessful that a sign-in worked. An answer may come after the component
 * is gone, so callbacks that use it hold a Ref and test it first.
 */
#include "services/socialManager.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scenes.h"
#include "services/leaderboardService.h"

namespace kestrel {

void socialManager::Awake() {
    if (Instance && Instance != this) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    eng::Scenes::DontDestroyOnLoad(&gameObject());
}

void socialManager::OnDestroy() {
    // A rejected copy is destroyed too, and must not clear the survivor's pointer.
    if (Instance == this) Instance = nullptr;
}

void socialManager::Start() {
    // The copy that removed itself signs nobody in.
    if (Instance == this) AuthenticateUser();
}

void socialManager::AuthenticateUser() {
    leaderboardService::Get().Authenticate([self = eng::Ref<socialManager>(this)](bool success) {
        if (!success) {
            eng::Log("Sosial unsuccessfull");
            return;
        }
        if (self) self->loginSuccessful = true;
        eng::Log("Sosial successfull");
    });
}

void socialManager::PostScoreOnLeaderBoard(int myScore) {
    leaderboardService& service = leaderboardService::Get();
    if (loginSuccessful) {
        service.ReportScore(myScore, myId, [](bool success) {
            if (success) eng::Log("Social successfull upload");
        });
        return;
    }
    // The score travels inside the callback, while myId is read when the answer comes. Success
    // also sets the flag, so later posts skip this sign-in.
    service.Authenticate([self = eng::Ref<socialManager>(this), myScore](bool success) {
        if (!success) {
            eng::Log("Social unsuccessfull upload");
            return;
        }
        if (!self) return;
        self->loginSuccessful = true;
        leaderboardService::Get().ReportScore(myScore, self->myId, {});
    });
}

void socialManager::DisplayLeaderboard() { leaderboardService::Get().ShowLeaderboardUI(); }

}  // namespace kestrel
