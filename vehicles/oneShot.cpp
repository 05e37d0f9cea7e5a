/*
 * Plays timed effects and recycles them by template name. Spawn looks for an inactive effect of
 * that template, creates one if there is none, poses it and switches it on; Start then begins the
 * countdown that puts it away.
 */
#include "vehicles/oneShot.h"

#include <vector>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace kestrel {

namespace {
// Every effect Spawn made; destroyed ones read as null and are dropped.
std::vector<eng::Ref<oneShot>>& Made() {
    // Built on first use, so it exists whenever Spawn is first called.
    static std::vector<eng::Ref<oneShot>> made;
    return made;
}

}  // namespace

eng::GameObject* oneShot::Spawn(std::string_view templateName, glm::vec3 position,
                                glm::quat rotation) {
    std::erase_if(Made(), [](const eng::Ref<oneShot>& made) { return !made; });
    oneShot* shot = nullptr;
    for (const eng::Ref<oneShot>& made : Made()) {
        const eng::GameObject& object = made->gameObject();
        // An object already marked for destruction must not be handed out, though it may still
        // read as non-null.
        if (!object.activeSelf() && !object.destroyRequested() && made->template_ == templateName) {
            shot = made.get();
            break;
        }
    }
    if (!shot) {
        shot = eng::Templates::InstantiateWith<oneShot>(templateName);
        if (!shot) return nullptr;
        shot->template_ = templateName;
        Made().emplace_back(shot);
    }
    eng::GameObject& object = shot->gameObject();
    // Posed while still switched off, so the effect does not start at its previous place.
    object.transform().SetPositionAndRotation(position, rotation);
    eng::World::Current().StartAsNew(object);
    object.SetActive(true);
    return &object;
}

void oneShot::Start() { StartCoroutine(GoLater()); }

eng::Routine oneShot::GoLater() {
    co_await eng::WaitSeconds{kLifetime};
    // Only Spawn fills template_, so an empty one marks an effect that no later Spawn could find.
    if (template_.empty())
        eng::Destroy(&gameObject());
    else
        eng::World::Current().DeactivateAtFrameEnd(gameObject());
}

}  // namespace kestrel
