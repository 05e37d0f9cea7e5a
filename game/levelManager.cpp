/*
 * Keeps the running level's data and turns it into actions on the racers, the road mesh and the
 * end of the race. Awake publishes the instance through which course triggers reach it.
 * EnterInLevelTrigger hands a racer the ground record that matches a trigger, while
 * SetWinWithDelay reads the finish order, picks win or loss and leaves the change of game state to
 * a delayed call. The player is reached through gameManager, whose instance is tested for null
 * before each use.
 */
#include "game/levelManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/path/CoursePath.h"
#include "engine/path/RoadMeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/finishObj.h"
#include "game/gameManager.h"
#include "racers/hero.h"
#include "vehicles/camParent.h"

namespace kestrel {

namespace {
constexpr float kDecisionDelay = 2.f;
}

void levelManager::Awake() {
    Instance = this;
    if (!_nameGenerator) _nameGenerator = eng::Assets::Load<nameGeneratorSO>("nameGenerator");
}

void levelManager::OnDestroy() {
    // A newer manager may already have replaced Instance in its own Awake; clearing it regardless
    // would cut off that one.
    if (Instance == this) Instance = nullptr;
}

void levelManager::SetValues() {
    if (!_gameplaySettingsSo)
        _gameplaySettingsSo = eng::Assets::Load<gameplaySettingsSO>("GameplaySettings");
    if (gameManager::Instance && gameManager::Instance->_hero) gameManager::Instance->_hero->Init();
    TurnOffRoad();
}

void levelManager::TurnOffRoad() { ShowRoad(false); }

void levelManager::TurnOnRoad() { ShowRoad(true); }

// Follows player, path, builder and mesh holder in turn and returns quietly at the first gap, so a
// course without a road mesh is left alone.
void levelManager::ShowRoad(bool shown) {
    const hero* player = gameManager::Instance ? gameManager::Instance->_hero.get() : nullptr;
    if (!player || !player->myPath) return;
    auto* builder = player->myPath->GetComponent<eng::RoadMeshBuilder>();
    eng::GameObject* holder = builder ? builder->meshHolder() : nullptr;
    if (!holder) return;
    if (auto* renderer = holder->GetComponent<eng::MeshRenderer>()) renderer->SetEnabled(shown);
    // The kerbs are the holder's first child and have their own renderer, so they would stay
    // visible if only the road's were switched.
    if (eng::Transform* kerbs =
            holder->transform().childCount() > 0 ? holder->transform().GetChild(0) : nullptr)
        if (auto* renderer = kerbs->gameObject().GetComponent<eng::MeshRenderer>())
            renderer->SetEnabled(shown);
}

void levelManager::EnterInLevelTrigger(gameplayManager::EnvLevelState kind, hero& racer,
                                       float waterHeight) {
    const levelState* found = nullptr;
    // The first record of a kind wins; later duplicates are ignored.
    for (const levelState& record : allLevelStates) {
        if (record.myState == kind) {
            found = &record;
            break;
        }
    }
    if (found)
        racer.SetLevelState(*found);
    else
        eng::LogWarning("NO SUCH LEVEL STATE IN MANAGER");
    // Stored even when no record matched, so the racer's water height still follows the trigger.
    racer.waterHeight = waterHeight;
}

void levelManager::IncreaseMoneyInLevel(int mon) {
    // Saturates at the limits of int32_t instead of wrapping round.
    moneyInLevel = eng::math::SaturatingAdd(moneyInLevel, mon);
}

void levelManager::SetWinWithDelay() {
    // Set for a loss as well as for a win.
    alreadyWin = true;
    const hero* player = gameManager::Instance ? gameManager::Instance->_hero.get() : nullptr;
    // An empty first place is a loss, even before the player's racer is known.
    if (player && finishPlaces[0] == player)
        Invoke([this] { FinishWinLevelFunc(); }, kDecisionDelay);
    else
        Invoke([this] { FinishLooseLevelFunc(); }, kDecisionDelay);
}

void levelManager::FinishWinLevelFunc() {
    if (!gameManager::Instance) return;
    gameManager::Instance->SetState(gameManager::State::win);
    if (camParent* camera = gameManager::Instance->_camParent.get(); camera && camera->particleWin)
        camera->particleWin->SetActive(true);
}

void levelManager::FinishLooseLevelFunc() {
    if (gameManager::Instance) gameManager::Instance->SetState(gameManager::State::loose);
}

void levelManager::LooseLevelFunc() { FinishLooseLevelFunc(); }

}  // namespace kestrel
