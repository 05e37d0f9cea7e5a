#pragma once
// The physics layers of the game's colliders, and the one place that says which of them meet.
namespace kestrel {

class physicsLayers {
  public:
    // A racer's path-movement collider, vehicles and a bot's ragdoll.
    static constexpr int kDefault = 0;
    // The finish area's floor; a new surfboard is placed on it or on the course's.
    static constexpr int kFloor = 8;
    // The course's floor. Path movement, bodies and ground sensors pass through it: the path
    // carries them, and a slab's edge must not stop a swimmer coming out of the water.
    // Ragdolls and everything else land on it.
    static constexpr int kCourseFloor = 9;
    // A racer's body collider.
    static constexpr int kRacerBody = 10;
    // A thrown vehicle's colliders: it lands on the floors, hits rocks, blocks and other wrecks,
    // but never touches a racer.
    static constexpr int kWreck = 11;
    static constexpr int kRock = 13;
    // Finish blocks the force sphere pushes.
    static constexpr int kPushableBlock = 14;
    // Colliders the multiplier blocks count: the player's ragdoll.
    static constexpr int kCubeCounter = 15;
    // A bot's ragdoll: it lands on the floors like the player's, but is not counted.
    static constexpr int kBotRagdoll = 16;
    // The multiplier blocks' volumes: they count only the player's ragdoll and meet nothing
    // else (a bot's ragdoll tumbling through them would be tested every step for nothing).
    static constexpr int kMultiplierCube = 17;
    static constexpr int kGroundSensor = 18;

    // Sets the current world's collision matrix; every scene with racers in it calls this.
    static void SetCollisionMatrix();
};

}  // namespace kestrel
