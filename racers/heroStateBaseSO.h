#pragma once
// A racer mode asset: what one mode does on each kind of ground (speed, blend time, time
// limit), the vehicle it rides, and its fall-back when the time runs out. Each racer holds
// copies of its own, because an asset keeps the racer and vehicle it serves.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/gameplayManager.h"

namespace eng {
class JsonReader;
}

namespace kestrel {

class hero;
class transportBase;

// The values of one mode on one kind of ground.
struct collaborationRow {
    gameplayManager::EnvLevelState levelState = gameplayManager::EnvLevelState::road;
    float newMoveSpeed = 0.f;        // target path speed, before the player's upgrade factor
    float speedChangingSpeed = 0.f;  // seconds the speed takes to blend to the target
    float dieTime = 0.f;             // seconds on this ground before the die action
    float acceleration = 0.f;        // forward velocity change per physics step, free physics

    void Read(eng::JsonReader& r);
};
struct BikeCollaboration : collaborationRow {};
struct SurfCollaboration : collaborationRow {};

class heroStateBaseSO {
  public:
    virtual ~heroStateBaseSO() = default;

    // Serves bots: the player's upgrades do not apply.
    bool isBot = false;
    // A label for the designer.
    gameplayManager::HeroLevelState myType = gameplayManager::HeroLevelState::run;
    // The vehicle made by the last start, and its component.
    eng::Ref<eng::GameObject> transportObject;
    eng::Ref<transportBase> myTransport;
    // Template name of this mode's vehicle.
    std::string myTransportPrefab;
    eng::Ref<hero> _hero;
    std::vector<BikeCollaboration> myBikeCollaborations;
    std::vector<SurfCollaboration> mySurfCollaborations;
    // The die action: names of this asset's routines the designer bound to it, called in
    // order each time the path movement raises it.
    std::vector<std::string> dieMethod;

    virtual void StartState(hero& /*racer*/, bool /*demo*/) {}
    virtual void SetValueWithLevelStateValue(gameplayManager::EnvLevelState /*ground*/) {}
    virtual void FinishState() {}

    void RaiseDieMethod();

    // Reads the file's fields; a die action this asset does not offer is warned about and
    // dropped.
    virtual void Read(eng::JsonReader& r);

  protected:
    // Runs the bound routine `name` when `run`; either way, whether this asset offers it.
    virtual bool BoundAction(std::string_view /*name*/, bool /*run*/) { return false; }
    // BoundAction from a table of the asset's routines by name.
    template <class Self, size_t N>
    static bool Dispatch(Self& self,
                         const std::pair<std::string_view, void (Self::*)()> (&table)[N],
                         std::string_view name, bool run) {
        for (const auto& [routine, method] : table) {
            if (routine != name) continue;
            if (run) (self.*method)();
            return true;
        }
        return false;
    }

    // The first row for a kind of ground, or null.
    template <class Row>
    static const Row* FindRow(const std::vector<Row>& rows, gameplayManager::EnvLevelState g) {
        for (const Row& row : rows)
            if (row.levelState == g) return &row;
        return nullptr;
    }
    // The speed factor of a vehicle mode (bike, surf, plane): the multiplier of the player's
    // upgrade row; 1 past the table's end and without settings or profile. A bot asset takes
    // its racer's bot driver's speedFactor (the level's, 1 by default).
    float UpgradeFactor(gameplayManager::HeroLevelState vehicle) const;
    // Steps shared by the three vehicle modes' start: the vehicle at a pose (one of this
    // mode's earlier ones put away after its wreck, reset, or else a new copy of the
    // template), its racer set, its models built for the player, grown in from a turn of
    // growTurn degrees, and recorded in transportObject/myTransport. Null when the template
    // is missing.
    template <class Vehicle>
    Vehicle* CreateTransport(hero& racer, const glm::vec3& position, const glm::quat& rotation,
                             float growTurn);
    // Runs connect at once in the demo, else after delay seconds of unscaled time (bound to
    // the racer, never cancelled).
    static void ScheduleConnect(hero& racer, bool demo, float delay, std::function<void()> connect);
    // First steps of every die routine and vehicle finish.
    void ReleaseRacer();
    // Fall-backs that skip the switch effect.
    void RacerRuns();
    void RacerSwims();
    // The racer runs and its path movement is put on the road, whatever it was.
    void RacerRunsOnRoad();
    // The racer under the vehicle at its origin, then the vehicle under the racer's path
    // movement at localPosition (world poses kept while re-parenting).
    static void Mount(hero& racer, eng::Transform& vehicle, const glm::vec3& localPosition);
    // The five-point pinning to a vehicle's anchors.
    template <class Vehicle>
    void PinToAnchors(Vehicle* vehicle);

  private:
    // One put away and free for a ride, made ready for it, or null.
    template <class Vehicle>
    Vehicle* TakeParked();

    // Every vehicle this mode made that still exists, ridden, wrecked or put away.
    std::vector<eng::Ref<transportBase>> vehicles_;
};

}  // namespace kestrel
