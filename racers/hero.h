#pragma once
// One racer, the player's or a bot's: its state machine, its current mode (a record pointing
// at a mode asset) and ground, the mode switch and its look, the links into its character
// rig, the per-frame ripple, lava and backpack rules, and the finishing sequence. The racer
// does not move itself: its path movement carries it, its mode asset tunes the movement.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/gameplayManager.h"
#include "game/levelState.h"
#include "racers/heroClips.h"

namespace eng {
class Animator;
class CoursePath;
class FullBodyIK;
class RigidBody;
class WorldText;
}  // namespace eng

namespace kestrel {

class camParent;
class heroModel;
class heroStateBaseSO;
class movementContainer;

// A racer's record of one mode: the mode and the racer's own asset for it.
struct heroState {
    gameplayManager::HeroLevelState myState = gameplayManager::HeroLevelState::run;
    std::shared_ptr<heroStateBaseSO> mySO;
};

class hero : public eng::Behaviour {
  public:
    enum class State : int32_t {
        wait = 0,
        move = 1,
        final = 2,
        finalJump = 3,
        win = 4,
        loose = 5,
        die = 6,
    };
    enum class SwitchType : int32_t { simple = 0, flipBack = 1, flipForw = 2, bounce = 3 };

    eng::Ref<eng::CoursePath> myPath;
    bool imBoss = false;
    // Backpack, shown while a boss glides.
    eng::Ref<eng::GameObject> ranecObj;
    SwitchType mySwitchType = SwitchType::simple;
    // The start page shows a vehicle on the waiting racer.
    bool inDemoMode = false;
    float bounceTime = 0.5f;
    float bounceScale = 1.2f;
    // Name label above the racer; hidden until the race starts.
    eng::Ref<eng::WorldText> myNameText;
    // Template names of the switch effect and the coin effect.
    std::string fxPrefab;
    std::string moneyParticlePrefab;
    eng::Ref<eng::GameObject> rippleParticleObject;
    eng::Ref<eng::GameObject> smokeParticleObject;
    eng::Ref<eng::GameObject> fireParticleObject;
    // Seconds (unscaled) before the riding animation starts in vehicle modes.
    float moveStateDelay = 0.f;
    eng::Ref<movementContainer> _movementContainer;
    eng::Ref<heroModel> _heroModel;
    eng::Ref<eng::Animator> myAnim;
    eng::Ref<eng::FullBodyIK> myIK;
    eng::Ref<eng::RigidBody> rootRigi;
    eng::Ref<eng::Transform> pelvisTr;
    // Water surface height, written by the level manager at every course trigger.
    float waterHeight = 0.f;
    // One record per mode, at the position of its HeroLevelState value.
    std::array<heroState, 5> allStates;
    heroState myHeroState;
    levelState myLevelState;
    heroState nextHeroState;
    State myState = State::wait;
    bool imbot = false;
    // Seconds on lava outside the glider.
    float lavaTimer = 0.f;
    // A bot's place at the finish (0 first); written by the finish trigger.
    int32_t myFinalPlace = 0;
    // Where the ragdoll is pulled during the final jump.
    glm::vec3 targetPos{0.f};

    const heroState& StateRecord(gameplayManager::HeroLevelState mode) const {
        return allStates[static_cast<size_t>(mode)];
    }

    // Chooses the character model (the player's from the profile) and links its rig.
    void Init();
    void SetLinksFromModel();
    void GenerateModel(int numb);
    // Race start; runs once, however often the start event comes.
    void StartPlay();
    void SetState(State s);
    // Makes hs the current mode and starts moving in it, then tells its asset the ground.
    void SetHeroState(heroState hs);
    void SetLevelState(const levelState& ls);
    // First step of every mode switch: ends the mode and plays the switch look.
    void FinishHeroState();
    void FinishFlip();
    // The mode switch, the same for every caller (the mode buttons, the bots, the finish
    // line): FinishHeroState, then StartMode.
    void SwitchMode(gameplayManager::HeroLevelState mode);
    // Second step of every mode switch: the mode starts at once; flip and bounce switches also
    // remember it as nextHeroState.
    void StartMode(gameplayManager::HeroLevelState mode);
    void SetDemoState(heroState hs);
    void FinishDemoState();
    void ConnectIkToPoints(eng::GameObject* leftHand, eng::GameObject* rightHand,
                           eng::GameObject* leftFoot, eng::GameObject* rightFoot,
                           eng::GameObject* body);
    // Hands only; feet and body let go.
    void ConnectIkToPoints(eng::GameObject* leftHand, eng::GameObject* rightHand);
    void DisconnectIK();
    void DelMoveAnim();
    // The pre-finish trigger: the mode buttons give way.
    void PreFinal();
    void FinFinalRun();
    void JumpAnimDelay();
    // Back to normal speed within 0.2 s of real time.
    void TimeBack();
    bool CheckForHeroState(gameplayManager::HeroLevelState m) const;
    // The first record of mode m; a fresh record outside allStates when there is none.
    heroState ConvertGameplayStateToHeroState(gameplayManager::HeroLevelState m) const;
    // Run and swim ride the path-movement object directly.
    void AttachToMovement();

    // Uniform scale up to maxScale at half of workTime and back, over frames.
    eng::Routine BounceInFly(float workTime, float maxScale);
    // Blends the time scale to targetTime over delayTime seconds of real time.
    eng::Routine TimeFinal(float delayTime, float targetTime);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void SetAnimInt(heroClips::Anim value);
    // The model's ragdoll on (physics) or off (animation).
    void SetRagdoll(bool on);
    void ShowName(bool shown);
    void EnterMove();
    void EnterFinalJump();
    // The player's final run: the finish area and the camera's finish pose.
    void ShowFinish();
    static camParent* PlayerCamera();
    void StandUp(heroClips::Anim anim);
    void EnterDie();
    void UpdateRipple();
    void UpdateLava(float dt);
};

}  // namespace kestrel
