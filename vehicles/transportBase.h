#pragma once
// Base of the three vehicles: the racer's path, the model container, the model choice from
// the player's upgrade and skin, and the wreck shared by all: a free physics body that waits
// 2 s, shrinks to nothing over 2 s and removes itself.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace eng {
class CoursePath;
class RigidBody;
}  // namespace eng

namespace kestrel {

struct gameplaySettingsSO;
struct myData;

class transportBase : public eng::Behaviour {
  public:
    // The racer's path, stored before each StartMove.
    eng::Ref<eng::CoursePath> curPath;
    // The root's first child: parent of the upgrade and skin models.
    eng::Ref<eng::Transform> modelContainer;

    // The racer has started to move in this vehicle's mode.
    virtual void StartMove() {}
    // Builds the visible model from the player's upgrade and skin.
    virtual void InitModel() {}
    // The child object holding the wreck's colliders (inactive while ridden); null when the
    // vehicle has none.
    virtual eng::GameObject* WreckColliders() const { return nullptr; }
    void DestroyMe();

    // Kept by its racer's mode for a later ride: at the end of its shrink it is put away
    // (deactivated, when a destroyed one would go) instead of destroyed.
    bool pooled = false;
    // Put away, waiting for its next ride.
    bool parked() const;
    // Back to what a new copy of its template is, still inactive: at the root, unscaled,
    // kinematic and at rest, wreck colliders off. Each vehicle adds what a ride changes.
    virtual void ResetForReuse();

  protected:
    // Detached keeping its world pose, wreck colliders on, dynamic and unconstrained.
    void BecomeWreck(eng::RigidBody* body, eng::GameObject* colliderObject);
    // 2 s of game time, then the shrink; the vehicle is gone once 2 s of shrinking are
    // counted.
    void StartShrinkSequence();

    // Where InitModel reads from; false (with a warning) when either is missing.
    static bool ModelSources(const gameplaySettingsSO*& settings, const myData*& profile);
    // Row `level` of a model table, the last row past its end; null when the table is empty.
    template <class Row>
    static const Row* ModelRow(const std::vector<Row>& rows, int level, std::string_view table) {
        if (rows.empty()) {
            eng::LogWarning(std::string(table) + " has no rows: the vehicle keeps its model");
            return nullptr;
        }
        const int last = static_cast<int>(rows.size()) - 1;
        return &rows[level < 0 ? 0 : (level > last ? last : level)];
    }
    // Puts a new copy of the template in the slot's place under the model container; the old
    // model goes at the end of the frame. A slot already holding that template keeps its
    // model. Returns the model, or null.
    eng::GameObject* ReplaceModel(eng::Ref<eng::GameObject>& slot, const std::string& name,
                                  bool resetScale);

  private:
    eng::Routine WaitThenShrink();
    eng::Routine Shrink();

    bool shrunk_ = false;
};

}  // namespace kestrel
