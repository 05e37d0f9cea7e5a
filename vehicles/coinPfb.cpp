#include "vehicles/coinPfb.h"

#include "engine/physics/Collider.h"
#include "game/levelManager.h"
#include "game/physicsLayers.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "services/soundManager.h"
#include "vehicles/oneShot.h"

namespace kestrel {

void coinPfb::OnTriggerEnter(eng::Collider& other) {
    if (taken_ || other.gameObject().layer() != physicsLayers::kRacerBody) return;
    const eng::Transform* parent = other.transform().parent();
    hero* racer = parent ? parent->gameObject().GetComponent<hero>() : nullptr;
    if (!racer) return;
    taken_ = true;
    _hero = racer;
    if (!racer->imbot) soundManager::Play(soundManager::Cue::coin);
    if (playerManager::Instance) playerManager::Instance->CollectCoins(myMoney);
    if (levelManager::Instance) levelManager::Instance->IncreaseMoneyInLevel(myMoney);
    if (!racer->moneyParticlePrefab.empty())
        oneShot::Spawn(racer->moneyParticlePrefab, transform().position(), transform().rotation());
    // Out of the physics world now: a second racer in the same step, or a later step of this
    // frame, must not take it again before the deferred destroy.
    gameObject().SetActive(false);
    eng::Destroy(&gameObject());
}

}  // namespace kestrel
