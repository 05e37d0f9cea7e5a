#pragma once
// Plays the mode buttons for a bot racer: bike on land, surfboard on water, the glider where
// a rock warning asks for it, each after a random reaction delay. It never picks running or
// swimming; those come from the race start and the mode assets' fall-backs.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/gameplayManager.h"

namespace kestrel {

class hero;

class heroBot : public eng::Behaviour {
  public:
    enum class BotNumber : int32_t { first = 0, second = 1 };

    // The racer on the same object.
    eng::Ref<hero> _hero;
    // Which progress marker of the race HUD this bot moves.
    BotNumber myBotNumber = BotNumber::first;
    // Seconds (real time) from the race start to the first bike switch.
    float startMinDel = 0.3f;
    float startMaxDel = 0.8f;
    // Seconds (real time) before every later switch.
    float reactMinDel = 0.2f;
    float reactMaxDel = 0.6f;
    // Seconds from the glider request to the planning of the return to the bike.
    float flyTime = 2.f;
    // Scales the speeds of the bot's modes, so later levels can field faster rivals while the
    // mode assets stay shared by every level.
    float speedFactor = 1.f;
    // A switch is scheduled and has not fired yet.
    bool alreadyStartTransformation = false;
    // A flight is planned or under way; rock warnings leave the bot alone meanwhile.
    bool inFly = false;

    void StartGame();
    void BikeWithDelay();
    void SurfWithDelay();
    // Glider after a reaction delay, and back to the bike flyTime after this request plus
    // another reaction delay.
    void GliderWithDelay();
    void BikeTransformation();
    void SurfTransformation();
    void GliderTransformation();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    using Mode = gameplayManager::HeroLevelState;
    void SwitchTo(Mode mode);
    // The step is a template argument, so the delayed call holds only this and allocates
    // nothing.
    template <void (heroBot::*Step)()>
    void After(float minDelay, float maxDelay);
};

}  // namespace kestrel
