#pragma once
// The game's leaderboard client: signs the player in when the app starts and posts the
// lifetime coin total after every won level. One for the whole run of the app: it survives
// scene loads, and a copy arriving with a reloaded start-up scene removes itself. The game
// never waits for the service; failures are only logged.
#include <string>

#include "engine/core/Behaviour.h"

namespace kestrel {

class socialManager : public eng::Behaviour {
  public:
    static inline socialManager* Instance = nullptr;
    bool loginSuccessful = false;
    std::string myId = "KestrelmarkLeaderboard";

    // Asks the service to sign the local player in; runs when the component first runs.
    void AuthenticateUser();
    // Posts myScore to myId; while signed out it signs in first and posts only on success.
    void PostScoreOnLeaderBoard(int myScore);
    // The service's leaderboard screen.
    void DisplayLeaderboard();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace kestrel
