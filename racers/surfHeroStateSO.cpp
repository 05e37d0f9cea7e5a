/*
 * Creates a board, sets it on the floor below the racer, mounts the racer and later connects its
 * limbs to the board's anchors. Each ground then selects a row whose values go to the racer's
 * movementContainer. The mode ends either through FinishState, which marks the board dead, or
 * through DieOnRoad, which leaves it in its road state and makes the racer run.
 */
#include "racers/surfHeroStateSO.h"

#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "vehicles/mySurf.h"

namespace kestrel {

namespace {
constexpr float kGrowTurn = 560.f;
constexpr float kDemoTurn = -55.f;
constexpr float kRayStartHeight = 3.f;
constexpr float kRayLength = 200.f;
constexpr float kBoardAboveFloor = 0.2f;
}  // namespace

void surfHeroStateSO::Read(eng::JsonReader& r) {
    r.Get("delayConnect", delayConnect);
    heroStateBaseSO::Read(r);
}

void surfHeroStateSO::StartState(hero& racer, bool demo) {
    mySurf* board = CreateTransport<mySurf>(racer, racer.transform().position(),
                                            racer.transform().rotation(), kGrowTurn);
    // Has to be stored before GetFloorPoint is called, which takes its layer mask from _mySurf.
    _mySurf = board;
    if (!board) return;
    eng::Transform& vehicle = board->transform();
    // A floor at height 1.5 puts the board at 1.7.
    vehicle.SetPosition(GetFloorPoint(racer.transform().position()) +
                        glm::vec3(0.f, kBoardAboveFloor, 0.f));
    Mount(racer, vehicle, glm::vec3(0.f));
    // Set after mounting, as the angles are local to the parent the board has by then.
    vehicle.SetLocalEulerAngles({0.f, demo ? kDemoTurn : 0.f, 0.f});
    ScheduleConnect(racer, demo, delayConnect, [this] { ConnectToIK(); });
}

glm::vec3 surfHeroStateSO::GetFloorPoint(const glm::vec3& heroPoint) const {
    // Without a board the mask is empty, so the ray finds nothing and the result is the origin.
    const uint32_t floorLayers = _mySurf ? _mySurf->myLM : 0u;
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(heroPoint + glm::vec3(0.f, kRayStartHeight, 0.f), {0.f, -1.f, 0.f},
                              kRayLength, floorLayers, hit))
        return hit.point;
    return glm::vec3(0.f);
}

void surfHeroStateSO::SetValueWithLevelStateValue(gameplayManager::EnvLevelState ground) {
    const SurfCollaboration* row = FindRow(mySurfCollaborations, ground);
    if (!row) {
        // Without a row for this ground the racer keeps its present state and values.
        eng::LogWarning("NO SUCH LEVEL STATE IN SCRIPTABLE OBJECT");
        return;
    }
    if (!_hero || !_hero->_movementContainer) return;
    // Scales the speed alone: a row speed of 10 with factor 1.2 gives 12, while die time, blend
    // time and acceleration stay as in the row.
    const float factor = UpgradeFactor(gameplayManager::HeroLevelState::surf);
    movementContainer& movement = *_hero->_movementContainer;
    const auto wanted = ground == gameplayManager::EnvLevelState::water
                            ? movementContainer::State::surfOnLine
                            : movementContainer::State::moveOnRoad;
    // Must come before SetSpeedValues: going from surfOnLine to moveOnRoad is what makes the
    // height snap to the path instead of blending.
    if (movement.myState != wanted) movement.SetState(wanted);
    movement.SetSpeedValues(row->newMoveSpeed * factor, row->dieTime, row->speedChangingSpeed,
                            row->acceleration);
}

void surfHeroStateSO::FinishState() {
    if (_hero) _hero->DisconnectIK();
    if (transportObject) transportObject->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (_hero) _hero->transform().SetParent(nullptr, true);
    if (_mySurf) _mySurf->SetState(mySurf::State::dead);
}

void surfHeroStateSO::ConnectToIK() { PinToAnchors(_mySurf.get()); }

void surfHeroStateSO::DieOnRoad() {
    eng::Log("SURF DIE");
    // The racer is let go before the board changes state and before the switch to running.
    ReleaseRacer();
    if (_mySurf) _mySurf->SetState(mySurf::State::road);
    RacerRuns();
}

void surfHeroStateSO::HeroToBody() {
    if (!_mySurf) return;
    mySurf& board = *_mySurf;
    // The board's first child serves as the container. A board without children is left as it is,
    // its collider included.
    eng::Transform* container =
        board.transform().childCount() > 0 ? board.transform().GetChild(0) : nullptr;
    if (!container) return;
    if (_hero) _hero->transform().SetParent(container, true);
    // The anchors move along with the rider, so both keep their places relative to each other when
    // the container moves. Unset anchors are skipped.
    for (const eng::Ref<eng::GameObject>& anchor :
         {board.leftHandIkConnector, board.rightHandIkConnector, board.leftFootIkConnector,
          board.rightFootIkConnector, board.bodyIkConnector})
        if (anchor) anchor->transform().SetParent(container, true);
    if (board.myCollider) board.myCollider->SetEnabled(true);
}

bool surfHeroStateSO::BoundAction(std::string_view name, bool run) {
    static constexpr std::pair<std::string_view, void (surfHeroStateSO::*)()> kRoutines[] = {
        {"DieOnRoad", &surfHeroStateSO::DieOnRoad},
        {"DieInWater", &surfHeroStateSO::DieInWater},
        {"HeroToBody", &surfHeroStateSO::HeroToBody},
        {"ConnectToIK", &surfHeroStateSO::ConnectToIK}};
    return Dispatch(*this, kRoutines, name, run);
}

}  // namespace kestrel
