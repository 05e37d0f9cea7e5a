#pragma once
// The level scene's record of this course and this race: settings, ground records, finish
// order, coin tally, the tapping progress of the final jump; and the end-of-race decision.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/gameplayManager.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelState.h"
#include "game/nameGeneratorSO.h"

namespace kestrel {

class finishObj;
class hero;

class levelManager : public eng::Behaviour {
  public:
    static inline levelManager* Instance = nullptr;

    // Loaded by name at creation ("nameGenerator") and at start-up ("GameplaySettings") when
    // the scene leaves them empty.
    std::shared_ptr<const nameGeneratorSO> _nameGenerator;
    std::shared_ptr<const gameplaySettingsSO> _gameplaySettingsSo;
    // The finish area; switched on when the player's racer starts its final run.
    eng::Ref<finishObj> _finishObj;
    std::vector<levelState> allLevelStates;
    int32_t moneyInLevel = 0;
    // The player's tapping before the final jump, 0..1.
    float finalJumpProg = 0.f;
    // Highest finish multiplier the player reached; 0 until one is.
    int32_t finalMultiplier = 0;
    // Set once the end-of-race decision has been scheduled.
    bool alreadyWin = false;
    // Slot 0 is first place.
    std::array<eng::Ref<hero>, 3> finishPlaces;

    // Level start-up action: settings, then the player's character model.
    void SetValues();
    // Hide or show the road mesh along the player's course, when the course has one.
    void TurnOffRoad();
    void TurnOnRoad();
    // A racer entered the ground stretch that a course trigger begins; waterHeight is that
    // trigger's water surface height.
    void EnterInLevelTrigger(gameplayManager::EnvLevelState levelState, hero& racer,
                             float waterHeight);
    void IncreaseMoneyInLevel(int mon);
    // Decides now from the finish order and ends the race 2 s of game time later.
    void SetWinWithDelay();
    void FinishWinLevelFunc();
    void FinishLooseLevelFunc();
    // The same as FinishLooseLevelFunc, for designer-bound actions.
    void LooseLevelFunc();

    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowRoad(bool shown);
};

}  // namespace kestrel
