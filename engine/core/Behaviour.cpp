/*
 * Carries out the parts of a behaviour that need the world: switching it on and off, and handing
 * its routines and delayed calls to the current World, filed under this behaviour.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace eng {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or under an inactive object, only the flag changes and no callback runs.
    if (!awoken_ || !gameObject().activeInHierarchy()) return;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

void Behaviour::Missing(const std::type_info& wanted) {
    LogWarning("'" + gameObject().name() + "': " + TypeName(typeid(*this)) + " needs a " +
               TypeName(wanted) + " on the same object; it is disabled");
    // In Awake nothing was enabled yet, so there is no OnDisable to run either.
    enabled_ = false;
}

void Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || destroyRequested()) {
        LogWarning("routine not started: '" + gameObject().name() + "' is inactive");
        return;
    }
    Routine::Handle h = routine.Release();
    // The first stretch runs inside this call, before the world knows of the routine. One that
    // finishes without waiting is destroyed here and never registered.
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    World::Current().AddRoutine(this, h);
}

void Behaviour::Invoke(std::function<void()> fn, float delay) {
    World::Current().AddInvoke(this, delay, std::move(fn));
}

void Behaviour::CancelInvoke() { World::Current().CancelInvokes(this); }

}  // namespace eng
