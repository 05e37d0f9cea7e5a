/*
 * Looks for a heroBot on the parent of the racer body that entered, and calls GliderWithDelay
 * unless that bot is already in flight.
 */
#include "vehicles/rockTrigger.h"

#include "engine/physics/Collider.h"
#include "game/physicsLayers.h"
#include "racers/heroBot.h"

namespace kestrel {

void rockTrigger::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().layer() != physicsLayers::kRacerBody) return;
    const eng::Transform* parent = other.transform().parent();
    heroBot* bot = parent ? parent->gameObject().GetComponent<heroBot>() : nullptr;
    if (bot && !bot->inFly) bot->GliderWithDelay();
}

}  // namespace kestrel
