/*
 * Sets which layer pairs ignore each other; pairs not named here keep their setting.
 */
#include "game/physicsLayers.h"

#include <initializer_list>

#include "engine/physics/Physics.h"

namespace kestrel {

void physicsLayers::SetCollisionMatrix() {
    for (const int layer : {kDefault, kRacerBody, kGroundSensor})
        eng::Physics::IgnoreLayerCollision(layer, kCourseFloor);
    for (const int racerLayer : {kDefault, kRacerBody, kCubeCounter, kBotRagdoll, kGroundSensor})
        eng::Physics::IgnoreLayerCollision(kWreck, racerLayer);
    // Layer kCubeCounter alone passes false, so that pair collides; kMultiplierCube also ignores
    // itself.
    for (int layer = 0; layer < eng::Physics::kLayerCount; ++layer)
        eng::Physics::IgnoreLayerCollision(kMultiplierCube, layer, layer != kCubeCounter);
}

}  // namespace kestrel
