/*
 * Holds what the vehicles share: fitting models, becoming a wreck, shrinking away and returning to
 * use. A derived class calls BecomeWreck, adds its own impulses, then starts the shrink sequence,
 * which ends in destruction or, for a pooled vehicle, in being parked. ResetForReuse undoes the
 * wreck, and derived versions call it before restoring their own parts.
 */
#include "vehicles/transportBase.h"

#include "engine/assets/Templates.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/levelManager.h"
#include "game/playerManager.h"

namespace kestrel {

namespace {
constexpr float kWreckWait = 2.f;
constexpr float kShrinkSeconds = 2.f;
}  // namespace

void transportBase::DestroyMe() { eng::Destroy(&gameObject()); }

void transportBase::BecomeWreck(eng::RigidBody* body, eng::GameObject* colliderObject) {
    transform().SetParent(nullptr, true);
    if (colliderObject) colliderObject->SetActive(true);
    if (body) {
        body->SetKinematic(false);
        body->SetConstraints(eng::RigidbodyConstraints::None);
    }
}

void transportBase::StartShrinkSequence() { StartCoroutine(WaitThenShrink()); }

eng::Routine transportBase::WaitThenShrink() {
    co_await eng::WaitSeconds{kWreckWait};
    // The shrink begins 2 s after the wreck and takes 2 s more, so the vehicle goes after about 4
    // s.
    StartCoroutine(Shrink());
}

eng::Routine transportBase::Shrink() {
    const glm::vec3 start = transform().localScale();
    float t = 0.f;
    while (t < kShrinkSeconds) {
        t += eng::Time::deltaTime;
        transform().SetLocalScale(eng::math::Lerp(start, glm::vec3(0.f), t / kShrinkSeconds));
        co_await eng::NextFrame{};
    }
    if (pooled) {
        // Set only when the shrink is complete, so a vehicle inactive for some other reason does
        // not count as parked.
        shrunk_ = true;
        eng::World::Current().DeactivateAtFrameEnd(gameObject());
    } else {
        DestroyMe();
    }
}

// Both tests are needed: shrunk_ is set before the deactivation at frame end takes effect.
bool transportBase::parked() const { return shrunk_ && !gameObject().activeSelf(); }

void transportBase::ResetForReuse() {
    shrunk_ = false;
    curPath = nullptr;
    transform().SetParent(nullptr, false);
    // The shrink left the scale at zero, so without this a reused vehicle would be invisible.
    transform().SetLocalScale(glm::vec3(1.f));
    if (eng::GameObject* colliders = WreckColliders()) colliders->SetActive(false);
    if (auto* body = GetComponent<eng::RigidBody>()) {
        body->SetConstraints(eng::RigidbodyConstraints::None);
        body->SetKinematic(true);
        body->ResetMotion();
    }
}

bool transportBase::ModelSources(const gameplaySettingsSO*& settings, const myData*& profile) {
    settings = levelManager::Instance ? levelManager::Instance->_gameplaySettingsSo.get() : nullptr;
    profile = playerManager::Instance;
    // On false one of the two may still be null, so callers must stop there.
    if (settings && profile) return true;
    eng::LogWarning("vehicle model: no settings or profile; the vehicle keeps its model");
    return false;
}

eng::GameObject* transportBase::ReplaceModel(eng::Ref<eng::GameObject>& slot,
                                             const std::string& name, bool resetScale) {
    // A model that already bears the wanted name stays, with its pose and scale untouched.
    if (slot && slot->name() == name) return slot.get();
    if (slot) eng::Destroy(slot.get());
    // Cleared before the new model is made: if that fails, the slot stays empty instead of
    // pointing at the destroyed one.
    slot = nullptr;
    eng::GameObject* model = eng::Templates::Instantiate(name, modelContainer.get());
    if (!model) return nullptr;
    eng::Transform& t = model->transform();
    t.SetLocalPosition(glm::vec3(0.f));
    t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (resetScale) t.SetLocalScale(glm::vec3(1.f));
    slot = model;
    return model;
}

}  // namespace kestrel
