// Rigid bodies, colliders, layers, trigger and collision notifications, ray casts.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using eng::Physics;
using eng::RigidBody;
using Events = std::vector<std::string>;

// One fixed step per frame.
constexpr float kFrame = 0.02f;
// Layers the tests give their colliders, the numbers a racing scene uses.
constexpr int kRacerBodyLayer = 10;
constexpr int kRockLayer = 13;
constexpr int kPushableBlockLayer = 14;
constexpr int kGroundSensorLayer = 18;

// At 0.02 seconds a frame, 50 frames are one second. The falls, glides and waits below are worked
// out on that basis.
void Frames(eng::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

// Writes "enter other", "exit other" and "hit other layer" lines, prefixed with its tag.
class Recorder : public eng::Behaviour {
  public:
    // Borrowed from the test, never owned. While it is null no lines are written, but onEnter is
    // still called.
    Events* events = nullptr;
    std::string tag;
    // Runs after the line has been written, so an entry is on record even when the callback
    // destroys or switches off the objects involved.
    std::function<void(eng::Collider&)> onEnter;

    void OnTriggerEnter(eng::Collider& other) override {
        Say("enter " + other.gameObject().name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(eng::Collider& other) override { Say("exit " + other.gameObject().name()); }
    void OnCollisionEnter(eng::Collision& c) override {
        Say("hit " + c.gameObject().name() + " " + std::to_string(c.gameObject().layer()));
    }

  private:
    void Say(const std::string& line) {
        if (events) events->push_back(tag + line);
    }
};

// Hands the recorder the address of the list, not a copy, so the list must stay where it is for as
// long as notifications can arrive. Several recorders may share one list, and the tag then tells
// them apart.
Recorder* Listen(eng::GameObject* object, Events& events, std::string tag = "") {
    auto* r = object->AddComponent<Recorder>();
    r->events = &events;
    r->tag = std::move(tag);
    return r;
}

// The position is in world space even under a parent, so the local offset depends on where the
// parent stands at the time of the call. The size goes to the collider and leaves the object's
// scale at one, which lets tests change the scale on its own later.
eng::GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0,
                     bool trigger = false, eng::Transform* parent = nullptr) {
    auto* o = eng::GameObject::Create(name, parent);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
}

// Works before or after the colliders exist: the fixtures add the body first and the child boxes
// afterwards, while most tests wrap a finished box.
RigidBody* Body(eng::GameObject* o, bool kinematic, float mass = 1.f) {
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetMass(mass);
    rb->SetKinematic(kinematic);
    return rb;
}

// ---- triggers

class TriggerTest : public ::testing::Test {
  protected:
    // Declared first because members are initialised in order, and the initialisers below already
    // create objects that need a world to belong to.
    eng::World world;
    Events events;
    eng::GameObject* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
    // A racer-like mover: a kinematic body whose child carries the layer-18 sensor.
    eng::GameObject* mover = eng::GameObject::Create("mover");
    RigidBody* moverBody = Body(mover, true);
    eng::GameObject* sensor = Box("sensor", {-5, 0, 0}, {0.5f, 0.5f, 0.5f}, kGroundSensorLayer,
                                  false, &mover->transform());

    void SetUp() override {
        Listen(volume, events, "volume ");
        Listen(mover, events, "mover ");
    }
    // Places the mover, not the sensor, which trails it by 5 on x. The volume reaches 1 from the
    // origin and the sensor 0.25 from its middle, so they overlap while x lies between 3.75 and
    // 6.25.
    void MoveTo(float x, int frames = 3) {
        mover->transform().SetPosition({x, 0, 0});
        Frames(world, frames);
    }
};

TEST_F(TriggerTest, EntersOncePerEntryOnBothSidesAndTheBodyObject) {
    MoveTo(-5);
    EXPECT_TRUE(events.empty());
    MoveTo(5);  // the sensor sits at mover + (-5, 0, 0): inside now
    // Moves the sensor to 0.2, still inside, to show that moving about within the volume reports
    // nothing new.
    MoveTo(5.2f);
    EXPECT_EQ(events, (Events{"volume enter sensor", "mover enter volume"}));
    events.clear();
    MoveTo(0);
    EXPECT_EQ(events, (Events{"volume exit sensor", "mover exit volume"}));
    events.clear();
    MoveTo(5);
    EXPECT_EQ(events, (Events{"volume enter sensor", "mover enter volume"}));
}

TEST_F(TriggerTest, LeavingByDeactivationAndComingBackEntersAgain) {
    MoveTo(5);
    // Only entries are expected below. Switching the sensor off ends the contact without an exit
    // line, and switching it on again counts as a new entry for both listeners.
    sensor->SetActive(false);
    Frames(world, 3);
    sensor->SetActive(true);
    Frames(world, 3);
    EXPECT_EQ(events, (Events{"volume enter sensor", "mover enter volume", "volume enter sensor",
                              "mover enter volume"}));
}

// One pairing of a moving sensor with a trigger volume on layer 3. The last field tells whether
// any notification at all is expected.
struct FilterCase {
    const char* name;
    int sensorLayer;
    bool ignoreSensorAndVolume;
    bool moverHasBody;
    bool enters;
};

class TriggerFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(TriggerFilter, OnlyPairsTheMatrixAllowsAndThatMove) {
    const FilterCase c = GetParam();
    eng::World world;
    Events events;
    Listen(Box("volume", {0, 0, 0}, {2, 2, 2}, 3, true), events);
    auto* mover = Box("sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, c.sensorLayer);
    // Without a body both colliders are static, and two static colliders are never paired, even
    // when they overlap and their layers allow it.
    if (c.moverHasBody) Body(mover, true);
    // Set before the first frame, so the pair is kept apart from the start and no entry can slip
    // in before the rule holds.
    if (c.ignoreSensorAndVolume) Physics::IgnoreLayerCollision(c.sensorLayer, 3, true);
    Frames(world, 3);
    EXPECT_EQ(!events.empty(), c.enters);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, TriggerFilter,
    ::testing::Values(FilterCase{"sensor_meets_volume", 18, false, true, true},
                      FilterCase{"ignored_pair", 18, true, true, false},
                      FilterCase{"ignoring_another_pair_changes_nothing", 10, false, true, true},
                      FilterCase{"two_static_colliders_never_meet", 18, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerLifetime, CallbacksMayDestroyDeactivateAndCreate) {
    eng::World world;
    Events events;
    auto* coin = Box("coin", {0, 0, 0}, {1, 1, 1}, 0, true);
    auto* gate = Box("gate", {0, 0, 0}, {1, 1, 1}, 0, true);
    auto* racer = Box("racer", {0, 0, 0}, {1, 1, 1}, kRacerBodyLayer);
    Body(racer, true);
    Listen(racer, events);
    // The coin's callback comes first, yet the racer still hears "enter coin" afterwards. So
    // eng::Destroy has to leave the coin usable until the notifications of this step are through.
    // The gate, switched off in the same callback, must drop out of the ones still waiting.
    Listen(coin, events)->onEnter = [&](eng::Collider&) {
        eng::Destroy(coin);
        gate->SetActive(false);
        // Joins the world at the next step, and is met there.
        Box("spawned", {0, 0, 0}, {1, 1, 1}, 0, true);
    };
    Frames(world, 1);
    // The gate left before its turn came.
    EXPECT_EQ(events, (Events{"enter racer", "enter coin"}));
    events.clear();
    // Beyond meeting the spawned box, these frames show that neither the destroyed coin nor the
    // gate sends the racer an exit.
    Frames(world, 3);
    EXPECT_EQ(events, (Events{"enter spawned"}));
}

// The finish force sphere: switched on among blocks that have rested (and slept) for long.
TEST(TriggerLifetime, SwitchedOnAmongRestingKinematicBlocksPushesEachOnce) {
    eng::World world;
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<RigidBody*> blocks;
    // The blocks stand at x = -1.5, -0.5, 0.5 and 1.5 and are 0.9 wide, so gaps of 0.1 keep them
    // from touching. All four lie within the sphere's radius of 3.
    for (int i = 0; i < 4; ++i)
        blocks.push_back(Body(Box("block", {static_cast<float>(i) - 1.5f, 0.5f, 0},
                                  {0.9f, 0.9f, 0.9f}, kPushableBlockLayer),
                              true));
    // Four seconds without any motion give the blocks time to fall asleep, which is the state the
    // sphere has to cope with.
    Frames(world, 200);
    auto* sphere = eng::GameObject::Create("sphere");
    sphere->AddComponent<eng::SphereCollider>()->SetRadius(3.f);
    sphere->GetComponent<eng::SphereCollider>()->SetTrigger(true);
    // Switched off before any frame has run, so the sphere cannot meet the blocks early. The five
    // frames further down confirm that with zero pushes.
    sphere->SetActive(false);
    Events events;
    int pushes = 0;
    Listen(sphere, events)->onEnter = [&](eng::Collider& other) {
        auto* rb = other.attachedRigidbody();
        // The layer is tested first, so the body pointer is read only for blocks, which all have
        // one. A block already made dynamic is skipped, so it cannot be pushed twice.
        if (other.gameObject().layer() != kPushableBlockLayer || !rb->isKinematic()) return;
        ++pushes;
        rb->SetKinematic(false);
        const glm::vec3 away = glm::normalize(other.transform().position() - glm::vec3(0, 0, 0));
        // With a mass of 1 the impulse adds a speed of 10 along z, besides the push away from the
        // origin. In the 30 frames, 0.6 seconds, that carries a block far beyond z = 1.
        rb->AddForce(10.f * (away + glm::vec3(0, 0, 1)), eng::ForceMode::Impulse);
    };
    Frames(world, 5);
    EXPECT_EQ(pushes, 0);
    sphere->SetActive(true);
    Frames(world, 30);
    EXPECT_EQ(pushes, 4);
    // Each block entered once, however it tumbled on its way out.
    EXPECT_EQ(std::count(events.begin(), events.end(), "enter block"), 4);
    for (RigidBody* b : blocks) EXPECT_GT(b->transform().position().z, 1.f);
}

TEST(TriggerLifetime, ReplacingTheTriggerFlagKeepsContactsSound) {
    eng::World world;
    Events events;
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    Listen(zone, events);
    Body(Box("block", {0, 0, 0}, {1, 1, 1}, kPushableBlockLayer), true);
    Frames(world, 2);
    // As a solid static box the zone no longer pairs with a kinematic body. The entry already
    // reported must still be closed by exactly one exit.
    zone->GetComponent<eng::BoxCollider>()->SetTrigger(false);
    Frames(world, 2);  // kinematic against static: no longer a pair
    EXPECT_EQ(events, (Events{"enter block", "exit block"}));
}

// A small block resting (asleep) in a ball trigger for long, then something changes or nothing
// does. Where the block ends up outside the ball it is still within the ball's bounds, so the
// pair stays and only its contacts tell.
struct RestingCase {
    const char* name;
    // Makes the change, and may run frames of its own when the change needs several stages. The
    // test runs five more frames afterwards.
    std::function<void(eng::World&, eng::GameObject* zone, eng::GameObject* block)> act;
    // What the zone must report from the change onwards; the first entry has been cleared away by
    // then.
    Events events;
};

class RestingInTrigger : public ::testing::TestWithParam<RestingCase> {};

// The middle of a 0.2 box placed here is about 1.2 from the origin, and its nearest corner, at
// (0.75, 0.75), about 1.06, just outside a ball of radius 1. Each coordinate of that corner is
// still below 1, so the bounding boxes overlap.
constexpr glm::vec3 kBoundsCorner{0.85f, 0.85f, 0.f};

// A trigger ball of radius 1 at the origin that writes what enters and leaves it. A small box
// at kBoundsCorner is outside it but within its bounds.
eng::GameObject* BallZone(Events& events) {
    auto* zone = eng::GameObject::Create("zone");
    auto* ball = zone->AddComponent<eng::SphereCollider>();
    ball->SetRadius(1.f);
    ball->SetTrigger(true);
    Listen(zone, events);
    return zone;
}

TEST_P(RestingInTrigger, ReportsOnlyWhatChanged) {
    eng::World world;
    Events events;
    eng::GameObject* zone = BallZone(events);
    auto* block = Box("block", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, kPushableBlockLayer);
    RigidBody* body = Body(block, true);
    Frames(world, 150);
    // Asserted because these cases are about a sleeping block; with one still awake they would
    // test another path and could pass for the wrong reason.
    ASSERT_TRUE(body->IsSleeping());
    ASSERT_EQ(events, (Events{"enter block"}));
    events.clear();
    GetParam().act(world, zone, block);
    Frames(world, 5);
    EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingInTrigger,
    ::testing::Values(
        RestingCase{
            "left_alone_stays_inside",
            [](eng::World& world, eng::GameObject*, eng::GameObject*) { Frames(world, 100); },
            {}},
        RestingCase{"trigger_moved_off_it",
                    [](eng::World&, eng::GameObject* zone, eng::GameObject*) {
                        // Moving the ball by the negative offset leaves the block at the positive
                        // one as seen from the ball, so the geometry is the same as when the block
                        // itself moves out.
                        zone->transform().SetPosition(-kBoundsCorner);
                    },
                    {"exit block"}},
        RestingCase{"trigger_moved_off_and_back",
                    [](eng::World& world, eng::GameObject* zone, eng::GameObject*) {
                        zone->transform().SetPosition(-kBoundsCorner);
                        // Time for the exit to be reported. Moving away and back between two steps
                        // would leave no change to notice.
                        Frames(world, 10);
                        zone->transform().SetPosition({0, 0, 0});
                    },
                    {"exit block", "enter block"}},
        RestingCase{"block_moved_out",
                    [](eng::World&, eng::GameObject*, eng::GameObject* block) {
                        block->transform().SetPosition(kBoundsCorner);
                    },
                    {"exit block"}},
        RestingCase{"trigger_grown_over_it_asleep_outside",
                    [](eng::World& world, eng::GameObject* zone, eng::GameObject* block) {
                        block->transform().SetPosition(kBoundsCorner);
                        Frames(world, 150);
                        // The radius becomes 2, which takes in the block 1.2 away. Nothing moves
                        // the block itself, so the entry has to be found while it sleeps.
                        zone->transform().SetLocalScale({2, 2, 2});
                    },
                    {"exit block", "enter block"}},
        // The contacts the pair had before the rules kept it apart left with the block.
        RestingCase{"met_again_after_moving_out_while_ignored",
                    [](eng::World& world, eng::GameObject*, eng::GameObject* block) {
                        Physics::IgnoreLayerCollision(kPushableBlockLayer, 0, true);
                        Frames(world, 3);
                        block->transform().SetPosition(kBoundsCorner);
                        Frames(world, 150);
                        // Allowing the pair again must not bring up the old overlap: the block now
                        // lies outside the ball, so a single exit is all that is ever reported.
                        Physics::IgnoreLayerCollision(kPushableBlockLayer, 0, false);
                    },
                    {"exit block"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A racer's parts standing still in a ground trigger, awake: a trigger box on a kinematic body
// (awake for good), or one box of its hull while the body is not yet asleep. Pairs that stay
// put are passed over, so every way of moving must still be seen. Where the part ends up, it is
// outside the ball but within its bounds, so the pair stays and only its contacts tell.
struct StandingMove {
    const char* name;
    // Gets the body and the part separately, since some moves shift the whole body and others only
    // the part on it. The body stands at the origin, so local and world offsets are the same.
    std::function<void(eng::World&, RigidBody* body, eng::GameObject* part)> act;
    Events events;
};

// The same moves are run for both kinds of part. Only the first expects silence, which guards
// against false exits for a pair that stays put.
const StandingMove kStandingMoves[] = {
    {"left_alone", [](eng::World& world, RigidBody*, eng::GameObject*) { Frames(world, 50); }, {}},
    {"body_moved",
     [](eng::World&, RigidBody* body, eng::GameObject*) {
         body->transform().SetPosition(kBoundsCorner);
     },
     {"exit part"}},
    {"body_moved_by_MovePosition",
     [](eng::World&, RigidBody* body, eng::GameObject*) { body->MovePosition(kBoundsCorner); },
     {"exit part"}},
    {"part_moved_on_the_body",
     [](eng::World&, RigidBody*, eng::GameObject* part) {
         // Moves the child under a body that stays where it is, so the body's own pose gives no
         // hint of the change.
         part->transform().SetLocalPosition(kBoundsCorner);
     },
     {"exit part"}},
    {"part_centre_moved",
     [](eng::World&, RigidBody*, eng::GameObject* part) {
         // Changes neither object's transform: only the collider's own offset moves, and that has
         // to be noticed as well.
         part->GetComponent<eng::BoxCollider>()->SetCenter(kBoundsCorner);
     },
     {"exit part"}},
};

// The part is a solid box of the body's compound (true) or a trigger box on the body (false).
class StandingInTrigger : public ::testing::TestWithParam<std::tuple<bool, StandingMove>> {};

TEST_P(StandingInTrigger, SeesEveryWayOfLeaving) {
    const auto& [hull, move] = GetParam();
    eng::World world;
    Events events;
    BallZone(events);
    auto* mover = eng::GameObject::Create("mover");
    RigidBody* body = Body(mover, true);
    auto* part =
        Box("part", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, kGroundSensorLayer, !hull, &mover->transform());
    // A second box outside the ball makes the hull a compound.
    if (hull) Box("far", {3, 0, 0}, {0.2f, 0.2f, 0.2f}, 0, false, &mover->transform());
    // At 0.4 seconds this is long enough for the entry to be reported and short enough for the
    // hull to be still awake, which the next line asserts.
    Frames(world, 20);
    ASSERT_FALSE(body->IsSleeping());
    ASSERT_EQ(events, (Events{"enter part"}));
    events.clear();
    move.act(world, body, part);
    Frames(world, 5);
    EXPECT_EQ(events, move.events);
}

INSTANTIATE_TEST_SUITE_P(Moves, StandingInTrigger,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kStandingMoves)),
                         [](const auto& info) {
                             // Every move appears twice in the combined suite, so the kind of part
                             // goes in front to keep the test names unique.
                             return std::string(std::get<0>(info.param) ? "hull_" : "trigger_") +
                                    std::get<1>(info.param).name;
                         });

// ---- collisions

struct HitCase {
    // One ball dropped on one obstacle. The ball stays on layer 0, so the obstacle's layer alone
    // decides which pair of layers is in play.
    const char* name;
    int obstacleLayer;
    bool ignoreLayers;
    bool hits;
};

class CollisionEnter : public ::testing::TestWithParam<HitCase> {};

TEST_P(CollisionEnter, ReportsTheOtherColliderAndItsLayerOnce) {
    const HitCase c = GetParam();
    eng::World world;
    Events events;
    auto* obstacle = Box("rock", {0, 0, 0}, {4, 1, 4}, c.obstacleLayer);
    Listen(obstacle, events, "rock ");
    auto* ball = eng::GameObject::Create("ball");
    ball->transform().SetPosition({0, 2, 0});
    ball->AddComponent<eng::SphereCollider>();
    Body(ball, false);
    Listen(ball, events, "ball ");
    if (c.ignoreLayers) Physics::IgnoreLayerCollision(0, c.obstacleLayer, true);
    // Two seconds. A ball that nothing stops would fall close to 20 units in that time, so the -5
    // checked below clearly tells falling through from resting.
    Frames(world, 100);
    if (c.hits) {
        // Both sides are told once, although the obstacle has no body and the ball goes on
        // touching it for the rest of the run. The rock's top is at 0.5 and the ball's radius is
        // 0.5, which puts the resting height at 1.
        EXPECT_EQ(events,
                  (Events{"rock hit ball 0", "ball hit rock " + std::to_string(c.obstacleLayer)}));
        EXPECT_NEAR(ball->transform().position().y, 1.f, 0.05f);  // resting on top
    } else {
        EXPECT_TRUE(events.empty());
        EXPECT_LT(ball->transform().position().y, -5.f);  // fell through
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, CollisionEnter,
                         ::testing::Values(HitCase{"rock", kRockLayer, false, true},
                                           HitCase{"ignored_layer", 20, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollisionEnter, ChildCollidersShapeTheirBodyAndReportToIt) {
    eng::World world;
    Events events;
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    // A wreck whose colliders sit on an inactive child until it is thrown away.
    auto* wreck = eng::GameObject::Create("wreck");
    wreck->transform().SetPosition({0, 3, 0});
    Body(wreck, false);
    Listen(wreck, events);
    auto* parts = Box("parts", {0, 3, 0}, {1, 1, 1}, 0, false, &wreck->transform());
    parts->SetActive(false);
    Frames(world, 10);
    // With its only collider switched off the wreck has no shape, but it must still fall like any
    // other body; 0.2 seconds are enough to show it.
    const float fallingY = wreck->transform().position().y;
    EXPECT_LT(fallingY, 3.f);
    parts->SetActive(true);
    Frames(world, 120);
    // The collider sits on the child while the recorder sits on the wreck, so the hit must be
    // passed up to the object that holds the body.
    EXPECT_EQ(events, (Events{"hit ground 0"}));
    EXPECT_NEAR(wreck->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(parts->transform().position().y, 0.5f, 0.05f);
}

// A racer's movement body: a hull that rests on the road and a sensor the road ignores.
class RacerOnRoad : public ::testing::Test {
  protected:
    eng::World world;
    eng::GameObject* road = Box("road", {0, -5, 0}, {20, 10, 20});
    eng::GameObject* racer = eng::GameObject::Create("racer");
    RigidBody* body = Body(racer, false);
    eng::GameObject* hull = Box("hull", {0, 3, 0}, {1, 1, 1}, 0, false, &racer->transform());
    eng::GameObject* sensor = Box("sensor", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, kGroundSensorLayer,
                                  false, &racer->transform());

    void SetUp() override {
        // Moved after the children were attached at heights 3 and 2, so it carries them along: the
        // hull starts at 6 and the sensor at 5, both above the road's top at 0.
        racer->transform().SetPosition({0, 3, 0});
        Physics::IgnoreLayerCollision(kGroundSensorLayer, 0, true);
        // The colliders hang well above the racer's origin. Without rotation the heights checked
        // in the tests follow from the offsets alone.
        body->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
    }
};

TEST_F(RacerOnRoad, EachChildColliderMeetsWhatItsOwnLayerMeets) {
    Frames(world, 120);
    // The hull stops with its middle 0.5 above the road, so the racer's origin is at -2.5. The
    // sensor, 2 above that, ends at -0.5.
    EXPECT_NEAR(hull->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(sensor->transform().position().y, -0.5f, 0.05f);  // inside the road
}

TEST_F(RacerOnRoad, MovingAChildColliderReshapesItsBody) {
    Frames(world, 120);
    // Enlarged and lifted, as the final jump does with the racer's collider.
    hull->transform().SetLocalScale({2, 2, 2});
    // The racer's origin is at -2.5, so the enlarged box begins with its middle at -3.5, deep
    // inside the road. The contact has to lift the body out again.
    hull->transform().SetLocalPosition({0, -1, 0});
    Frames(world, 120);
    // The box is now 2 high and rests with its middle at 1; the racer's origin is 1 above that, at
    // 2.
    EXPECT_NEAR(hull->transform().position().y, 1.f, 0.05f);
    EXPECT_NEAR(racer->transform().position().y, 2.f, 0.05f);
}

TEST(CollisionEnter, BodiesAsleepOnAColliderThatLeavesFallAgain) {
    eng::World world;
    auto* shelf = Box("shelf", {0, -0.5f, 0}, {4, 1, 4});
    RigidBody* crate = Body(Box("crate", {0, 0.5f, 0}, {1, 1, 1}), false);
    Frames(world, 200);
    ASSERT_TRUE(crate->IsSleeping());
    // The crate sleeps, and a sleeping body is not moved by gravity. Taking the shelf away
    // therefore has to wake it, or it would hang in the air.
    shelf->SetActive(false);
    Frames(world, 30);
    EXPECT_LT(crate->transform().position().y, 0.f);
}

TEST(CollisionEnter, KinematicBodiesPushDynamicOnesButMeetNoStatics) {
    eng::World world;
    Events events;
    Box("wall", {0, 0, 0}, {1, 4, 4});
    auto* pusher = Box("pusher", {-3, 0, 0}, {1, 1, 1});
    Body(pusher, true);
    Listen(pusher, events);
    auto* crate = Box("crate", {3, 0, 0}, {1, 1, 1});
    // Without gravity the crate stays level with the pusher, as there is no floor to hold it.
    Body(crate, false)->SetUseGravity(false);
    for (int i = 0; i < 60; ++i) {
        // Moves 0.1 a frame, from -3 to 2.9. It passes straight through the wall at 0 without a
        // report, and its front face reaches the crate's near face at 2.5 when x is 2, after 50
        // moves.
        pusher->transform().SetPosition({-3.f + 0.1f * static_cast<float>(i), 0, 0});
        Frames(world, 1);
    }
    EXPECT_EQ(events, (Events{"hit crate 0"}));
    EXPECT_GT(crate->transform().position().x, 3.1f);
}

// ---- forces

struct ForceCase {
    const char* name;
    eng::ForceMode mode;
    float mass;
    float input;
    // Force and acceleration act over one step of 0.02 seconds, the other two at once. A force of
    // 10 on a mass of 2 gives 10 / 2 * 0.02 = 0.1, and the same acceleration gives 0.2. An impulse
    // of 10 gives 5 on a mass of 2 and 1.25 on 8, while a velocity change of 10 stays 10.
    float velocityAfterOneStep;
};

class Forces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(Forces, ChangeVelocityByMode) {
    const ForceCase c = GetParam();
    eng::World world;
    auto* o = Box("body", {0, 0, 0}, {1, 1, 1});
    RigidBody* rb = Body(o, false, c.mass);
    rb->SetUseGravity(false);
    // Lets the body join the world first, so the single step after AddForce is the one that is
    // measured.
    Frames(world, 1);
    rb->AddForce({0, 0, c.input}, c.mode);
    Frames(world, 1);
    EXPECT_NEAR(rb->velocity().z, c.velocityAfterOneStep, 1e-4f);
    // The new velocity already moves the body in the same step: 5 for 0.02 seconds gives 0.1.
    // Position and velocity are therefore updated in that order of dependence, velocity first.
    EXPECT_NEAR(o->transform().position().z, c.velocityAfterOneStep * kFrame, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Forces,
    ::testing::Values(
        ForceCase{"force_over_one_step", eng::ForceMode::Force, 2.f, 10.f, 0.1f},
        ForceCase{"acceleration_ignores_mass", eng::ForceMode::Acceleration, 2.f, 10.f, 0.2f},
        ForceCase{"impulse_light", eng::ForceMode::Impulse, 2.f, 10.f, 5.f},
        ForceCase{"impulse_heavy", eng::ForceMode::Impulse, 8.f, 10.f, 1.25f},
        ForceCase{"velocity_change_light", eng::ForceMode::VelocityChange, 2.f, 10.f, 10.f},
        ForceCase{"velocity_change_heavy", eng::ForceMode::VelocityChange, 8.f, 10.f, 10.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Forces, KinematicBodiesIgnoreForces) {
    eng::World world;
    RigidBody* rb = Body(Box("body", {0, 0, 0}, {1, 1, 1}), true);
    Frames(world, 1);
    rb->AddForce({0, 0, 10}, eng::ForceMode::Impulse);
    Frames(world, 5);
    // Compared exactly, because a kinematic body must not move at all, not even by a rounding
    // error.
    EXPECT_EQ(rb->transform().position(), glm::vec3(0.f));
}

TEST(Forces, SlowBodiesKeepGoingInsteadOfFallingAsleep) {
    eng::World world;
    RigidBody* rb = Body(Box("puck", {0, 0, 0}, {1, 1, 1}), false);
    rb->SetUseGravity(false);
    // This is below Bullet's default linear sleeping threshold of 0.8, so a body left to that
    // default would stop during the five seconds. It has to cover 0.3 * 5 = 1.5 instead.
    rb->SetVelocity({0.3f, 0, 0});
    Frames(world, 250);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->transform().position().x, 0.3f * 250 * kFrame, 0.01f);
}

// A glider's wreck box sits high above its object's origin: it must spin about the box.
TEST(Forces, BodiesTurnAboutTheMiddleOfTheirColliders) {
    eng::World world;
    auto* glider = eng::GameObject::Create("glider");
    auto* wing = Box("wing", {0, 2, 0}, {3, 0.2f, 1}, 0, false, &glider->transform());
    Box("tail", {0, 2, -2}, {1, 0.2f, 1}, 0, false, &glider->transform());
    RigidBody* rb = Body(glider, false);
    rb->SetUseGravity(false);
    Frames(world, 1);
    // Three wings' worth of box at z = 0 and one at z = -2.
    EXPECT_NEAR(rb->centerOfMass().y, 2.f, 1e-4f);
    EXPECT_NEAR(rb->centerOfMass().z, -0.5f, 1e-3f);
    // Taken in world space before the torque. No net force acts on the glider, so this point must
    // stay put while everything else turns around it.
    const glm::vec3 middle = glider->transform().TransformPoint(rb->centerOfMass());
    rb->AddTorque({0, 2, 0}, eng::ForceMode::Impulse);
    Frames(world, 25);
    EXPECT_GT(std::abs(glider->transform().eulerAngles().y), 10.f);
    EXPECT_LT(glm::distance(glider->transform().TransformPoint(rb->centerOfMass()), middle), 1e-3f);
    // The wing's middle is 0.5 away from the centre of mass along z, so it has to swing. Turning
    // about some other point would fail here or in the check above.
    EXPECT_GT(glm::distance(wing->transform().position(), glm::vec3(0, 2, 0)), 0.05f);
    EXPECT_NEAR(rb->position().y, 0.f, 1e-4f);  // position is the object's origin
}

TEST(Constraints, FrozenAxesStayFrozenUnderTorqueAndForce) {
    eng::World world;
    auto* o = Box("body", {0, 0, 0}, {1, 1, 1});
    RigidBody* rb = Body(o, false);
    rb->SetUseGravity(false);
    // Leaves turning about y and moving along x and z free, so the test can check both that frozen
    // axes hold and that the others still respond.
    rb->SetConstraints(eng::RigidbodyConstraints::FreezeRotationX |
                       eng::RigidbodyConstraints::FreezeRotationZ |
                       eng::RigidbodyConstraints::FreezePositionY);
    Frames(world, 1);
    rb->AddTorque({5, 5, 5}, eng::ForceMode::Impulse);
    rb->AddForce({1, 1, 1}, eng::ForceMode::VelocityChange);
    // Sets speed on the frozen axes directly. The limits must hold for values written by a caller
    // as well as for those that come out of forces.
    rb->SetAngularVelocity(rb->angularVelocity() + glm::vec3(3, 0, 3));
    Frames(world, 20);
    // Exactly zero, since even a tiny leftover would add up to a tilt over time.
    EXPECT_EQ(rb->angularVelocity().x, 0.f);
    EXPECT_EQ(rb->angularVelocity().z, 0.f);
    EXPECT_GT(std::abs(rb->angularVelocity().y), 1.f);
    const glm::vec3 up = o->transform().up();
    EXPECT_NEAR(up.y, 1.f, 1e-4f);  // only turned about the vertical
    EXPECT_EQ(o->transform().position().y, 0.f);
    EXPECT_GT(o->transform().position().x, 0.3f);
}

TEST(Constraints, SpinIsCappedAtMaxAngularVelocity) {
    eng::World world;
    RigidBody* rb = Body(Box("bike", {0, 0, 0}, {1, 1, 1}), false);
    rb->SetUseGravity(false);
    Frames(world, 1);
    rb->SetAngularVelocity({0, 0, 40});
    // Read back before another frame runs, so the default cap of 7 is applied when the value is
    // set and not only during the step.
    EXPECT_NEAR(rb->angularVelocity().z, 7.f, 1e-4f);
    rb->SetMaxAngularVelocity(50.f);
    // The value has to be set again: the earlier 40 was cut to 7, and raising the cap does not
    // bring it back.
    rb->SetAngularVelocity({0, 0, 40});
    Frames(world, 1);
    EXPECT_NEAR(rb->angularVelocity().z, 40.f, 0.1f);
}

// ---- kinematic and dynamic bodies in the hierarchy

TEST(Hierarchy, KinematicChildFollowsItsParentFallsWhenSwitchedAndIsCarriedAgain) {
    eng::World world;
    auto* carrier = eng::GameObject::Create("carrier");
    auto* rider = Box("rider", {0, 2, 0}, {1, 1, 1}, 0, false, &carrier->transform());
    RigidBody* rb = Body(rider, true);
    for (int i = 1; i <= 10; ++i) {
        carrier->transform().SetPosition({static_cast<float>(i), 0, 0});
        Frames(world, 1);
    }
    EXPECT_EQ(rb->position(), glm::vec3(10, 2, 0));
    eng::RaycastHit hit;
    // Asks the physics world, not the transform. Hitting the rider at x = 10 shows that its
    // collider has followed the carrier too.
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody, rb);

    rb->SetKinematic(false);
    for (int i = 11; i <= 30; ++i) {
        carrier->transform().SetPosition({static_cast<float>(i), 0, 0});
        Frames(world, 1);
    }
    // Dynamic now, starting from rest: gravity moves it, the carrier no longer does.
    EXPECT_NEAR(rider->transform().position().x, 10.f, 1e-3f);
    // The formula gives a fall of 0.785 in 0.4 seconds. Updating velocity before position in 20
    // separate steps gives about 0.824 instead, and the tolerance of 0.05 covers the difference.
    EXPECT_NEAR(rider->transform().position().y, 2.f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.4f, 0.05f);

    // Kinematic again: Bullet takes its pose from the carrier once more.
    rb->SetKinematic(true);
    // The rider stayed near x = 10 while the carrier went on to 30, so its local x is about -20.
    // With the carrier at 40 it must be at about 20.
    const glm::vec3 fallen = rider->transform().localPosition();
    for (int i = 31; i <= 40; ++i) {
        carrier->transform().SetPosition({static_cast<float>(i), 0, 0});
        Frames(world, 1);
    }
    const glm::vec3 carried = glm::vec3(40, 0, 0) + fallen;
    EXPECT_NEAR(glm::distance(rb->position(), carried), 0.f, 1e-4f);
    ASSERT_TRUE(
        Physics::Raycast(carried + glm::vec3(0, 10, 0), {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

// A racer's path body carrying its vehicle: the vehicle's board overlaps the racer's collider.
TEST(Hierarchy, BodiesInOneHierarchyDoNotPushEachOther) {
    eng::World world;
    Box("road", {0, -5, 0}, {20, 10, 200});
    auto* path = eng::GameObject::Create("path");
    path->transform().SetPosition({0, 1, 0});
    RigidBody* racer = Body(path, false);
    racer->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
    auto* capsule = eng::GameObject::Create("collider", &path->transform())
                        ->AddComponent<eng::CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    // Sits at the path's origin, inside the capsule. If the two bodies met, this kinematic one
    // would shove the racer away and a hit on the board would be recorded.
    auto* board = Box("board", {0, 1, 0}, {0.6f, 0.12f, 2}, 0, false, &path->transform());
    Body(board, true);
    Events events;
    Listen(path, events);
    Frames(world, 100);
    // Landed on its capsule (its bottom is 0.1 below the origin) and stays there.
    EXPECT_NEAR(path->transform().position().y, 0.1f, 0.03f);
    EXPECT_NEAR(racer->velocity().y, 0.f, 0.05f);
    EXPECT_EQ(events, (Events{"hit road 0"}));
}

TEST(Hierarchy, DynamicBodyCarriesItsChildren) {
    eng::World world;
    auto* body = Box("body", {0, 0, 0}, {1, 1, 1});
    auto* label = eng::GameObject::Create("label", &body->transform());
    label->transform().SetLocalPosition({0, 1, 0});
    RigidBody* rb = Body(body, false);
    rb->SetUseGravity(false);
    rb->SetVelocity({2, 0, 0});
    // One second at speed 2. The child has no body of its own, so it can only arrive at x = 2 by
    // following the transform written back from the physics step.
    Frames(world, 50);
    EXPECT_NEAR(label->transform().position().x, 2.f, 1e-3f);
    EXPECT_NEAR(label->transform().position().y, 1.f, 1e-3f);
}

TEST(Hierarchy, SettingADynamicBodysTransformTeleportsIt) {
    eng::World world;
    RigidBody* rb = Body(Box("body", {0, 0, 0}, {1, 1, 1}), false);
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Frames(world, 5);
    // By now the body has drifted to about x = 0.1. The new position replaces that, so the 0.02
    // found afterwards is exactly one step at speed 1.
    rb->transform().SetPosition({0, 10, 0});
    Frames(world, 1);
    EXPECT_NEAR(rb->transform().position().y, 10.f, 1e-4f);
    EXPECT_NEAR(rb->transform().position().x, 0.02f, 1e-4f);  // kept its velocity
}

// Moves its body a little each physics step, as path movement does.
class Stepper : public eng::Behaviour {
  public:
    RigidBody* body = nullptr;
    void FixedUpdate() override {
        // Ten steps of 0.1 and 9 degrees end at x = 1 and 90 degrees. Each step builds on the pose
        // the last one left, so a move that was lost or applied twice would show in the sum.
        body->MovePosition(body->position() + glm::vec3(0.1f, 0, 0));
        // The angle is read from the transform while the position above comes from the body, so
        // the transform must be up to date again before each fixed step.
        body->MoveRotation(eng::math::FromEuler({0, body->transform().eulerAngles().y + 9, 0}));
    }
};

TEST(Hierarchy, MovesRunInThePhysicsStep) {
    eng::World world;
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        auto* o = Box("mover", {0, 0, 0}, {1, 1, 1});
        RigidBody* rb = Body(o, kinematic);
        rb->SetUseGravity(false);
        o->AddComponent<Stepper>()->body = rb;
        Frames(world, 10);
        EXPECT_NEAR(o->transform().position().x, 1.f, 1e-4f);
        EXPECT_NEAR(o->transform().eulerAngles().y, 90.f, 1e-2f);
        // The next mover starts at the same origin. The first has to be gone by then, which takes
        // the extra frame, or the two would overlap.
        eng::Destroy(o);
        Frames(world, 1);
    }
}

TEST(Hierarchy, NestedDynamicBodiesShowTheirOwnPoses) {
    eng::World world;
    auto* parent = eng::GameObject::Create("pelvis");
    auto* child = eng::GameObject::Create("thigh", &parent->transform());
    child->transform().SetLocalPosition({0, -1, 0});
    // The child joins first: write-back must still go parent first.
    RigidBody* childBody = Body(child, false);
    RigidBody* parentBody = Body(parent, false);
    // Only the parent gets a sideways speed, about 1.8 units in 30 frames. The child's x therefore
    // shows at once whether its parent dragged it along.
    parentBody->SetVelocity({3, 0, 0});
    Frames(world, 30);
    EXPECT_LT(glm::distance(child->transform().position(), childBody->position()), 1e-4f);
    EXPECT_LT(glm::distance(parent->transform().position(), parentBody->position()), 1e-4f);
    EXPECT_NEAR(child->transform().position().x, 0.f, 1e-4f);  // not dragged by its parent
}

// ---- joints

struct SwingCase {
    const char* name;
    // In degrees: 0 holds the arm almost rigid and 150 lets it drop freely.
    float swingLimit;
    bool hangsDown;
};

class Joints : public ::testing::TestWithParam<SwingCase> {};

// An arm held at the shoulder (a fixed point of the world) one metre from its centre.
TEST_P(Joints, HoldTheAnchorAndLimitTheSwing) {
    const SwingCase c = GetParam();
    eng::World world;
    auto* arm = Box("arm", {1, 0, 0}, {1.6f, 0.2f, 0.2f});
    Body(arm, false);
    auto* shoulder = arm->AddComponent<eng::CharacterJoint>();
    // The arm's middle is at x = 1, so the anchor falls on the world origin. No connected body is
    // set, which ties the joint to the world.
    shoulder->SetAnchor({-1, 0, 0});
    shoulder->SetSwingLimit(c.swingLimit);
    float lowest = 0.f;
    for (int i = 0; i < 100; ++i) {
        Frames(world, 1);
        const glm::vec3 p = arm->transform().position();
        // Checked on every frame, because a joint that stretches during the swing and recovers
        // would pass a check at the end. With the anchor at the origin the distance must stay 1.
        ASSERT_NEAR(glm::length(p), 1.f, 0.05f) << "frame " << i;
        // Keeps the lowest point reached rather than the last one, since a loose arm swings past
        // the bottom and may be high again when the run ends.
        lowest = std::min(lowest, p.y);
    }
    if (c.hangsDown)
        EXPECT_LT(lowest, -0.95f);
    else
        EXPECT_GT(lowest, -0.25f);
}

INSTANTIATE_TEST_SUITE_P(Limits, Joints,
                         ::testing::Values(SwingCase{"locked", 0.f, false},
                                           SwingCase{"loose", 150.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Joints, ChainHoldsAndSurvivesLosingALink) {
    eng::World world;
    auto* upper = Box("upper", {0, -1, 0}, {0.3f, 1.8f, 0.3f});
    Body(upper, false);
    auto* hip = upper->AddComponent<eng::CharacterJoint>();
    hip->SetAnchor({0, 1, 0});
    hip->SetAxis({0, -1, 0});
    // The lower part overlaps the upper one at the knee: linked bodies do not collide.
    auto* lower = Box("lower", {0, -3, 0}, {0.3f, 2.2f, 0.3f});
    RigidBody* lowerBody = Body(lower, false);
    auto* knee = lower->AddComponent<eng::CharacterJoint>();
    // Ties the knee to the upper part. Its anchor, 1 above the lower part's middle at -3, lies at
    // y = -2, which is 1 below the upper part's middle.
    knee->SetConnectedBody(upper->GetComponent<RigidBody>());
    knee->SetAnchor({0, 1, 0});
    knee->SetAxis({0, -1, 0});
    // Sets the chain swinging, so the joints are tested under load and not just while hanging
    // still.
    lowerBody->SetVelocity({2, 0, 0});
    Frames(world, 120);
    const glm::vec3 kneeOnUpper = upper->transform().TransformPoint({0, -1, 0});
    const glm::vec3 kneeOnLower = lower->transform().TransformPoint({0, 1, 0});
    // The same knee point is worked out from each part. The gap between the two results is how far
    // the joint has given way.
    EXPECT_LT(glm::distance(kneeOnUpper, kneeOnLower), 0.05f);
    EXPECT_LT(glm::distance(upper->transform().TransformPoint({0, 1, 0}), glm::vec3(0.f)), 0.05f);

    // Takes away the body the knee is connected to while the joint still exists, so the joint has
    // to let go of it without keeping a dangling link.
    eng::Destroy(upper);
    Frames(world, 60);
    // Left without its link, the knee holds on to the world where it was.
    const glm::vec3 held = lower->transform().TransformPoint({0, 1, 0});
    Frames(world, 60);
    EXPECT_LT(glm::distance(lower->transform().TransformPoint({0, 1, 0}), held), 0.05f);
}

// Bit for bit the same run twice, wherever the allocator puts things.
// ---- determinism

TEST(Determinism, SameSceneSamePoses) {
    // Each run has its own world, which is gone before the next begins, so nothing but the order
    // of the calls is shared.
    auto run = [] {
        eng::World world;
        Box("floor", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<eng::GameObject*> blocks;
        for (int i = 0; i < 12; ++i) {
            auto* b = Box("block",
                          {0.3f * static_cast<float>(i % 3), 0.5f + static_cast<float>(i / 3), 0},
                          {0.9f, 0.9f, 0.9f});
            Body(b, false)->AddForce({static_cast<float>(i % 4) - 1.5f, 2, 1},
                                     eng::ForceMode::Impulse);
            blocks.push_back(b);
        }
        Frames(world, 120);
        std::vector<float> poses;
        for (auto* b : blocks) {
            const glm::vec3 p = b->transform().position();
            const glm::quat q = b->transform().rotation();
            // All seven numbers of each pose are kept and later compared without a tolerance, so a
            // difference in the last bit is enough to fail.
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    const std::vector<float> first = run();
    std::vector<char> spacer(777);  // shift where the second run's objects land
    EXPECT_EQ(run(), first);
}

// ---- ray casts

struct RayCase {
    const char* name;
    uint32_t mask;
    float maxDistance;
    bool hitTriggers;
    const char* expected;  // empty: no hit
};

class Raycasts : public ::testing::TestWithParam<RayCase> {};

TEST_P(Raycasts, HitTheNearestColliderOfTheMask) {
    const RayCase c = GetParam();
    eng::World world;
    // The ray meets, from the top, the mist, the rock, the deck and the ground, each 0.2 thick.
    // Which one is reported depends on the mask and the trigger setting.
    Box("mist", {0, -1, 0}, {4, 0.2f, 4}, kRockLayer, true);
    Box("rock", {0, -2, 0}, {4, 0.2f, 4}, kRockLayer);
    Box("ground", {0, -5, 0}, {4, 0.2f, 4}, 0);
    // A body's child collider: hit as itself, with its body.
    auto* cart = eng::GameObject::Create("cart");
    cart->transform().SetPosition({0, -3, 0});
    Body(cart, true);
    Box("deck", {0, -3, 0}, {4, 0.2f, 4}, 5, false, &cart->transform());
    // Set for every case, true or false, so no case depends on what an earlier one left behind.
    Physics::SetQueriesHitTriggers(c.hitTriggers);
    eng::RaycastHit hit;
    // The direction has length 2 on purpose: the reach must count world units, not multiples of
    // the direction. The ground's top is at -4.9, so a reach of 4 misses it, though 4 times this
    // vector would get there.
    const bool found = Physics::Raycast({0, 0, 0}, {0, -2, 0}, c.maxDistance, c.mask, hit);
    ASSERT_EQ(found, c.expected[0] != '\0');
    if (!found) return;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_EQ(hit.normal, glm::vec3(0, 1, 0));
    // The ray starts at the origin and goes straight down, so the distance must equal the depth of
    // the point that was hit.
    EXPECT_NEAR(hit.distance, -hit.point.y, 1e-4f);
    // Only the deck belongs to a body. The collider is reported as the child while the body comes
    // from its parent, the cart.
    EXPECT_EQ(hit.rigidbody != nullptr, std::string(c.expected) == "deck");
}

constexpr uint32_t kRocks = Physics::LayerBit(kRockLayer);
constexpr uint32_t kGround = Physics::LayerBit(0);
constexpr uint32_t kDeck = Physics::LayerBit(5);

INSTANTIATE_TEST_SUITE_P(
    Masks, Raycasts,
    ::testing::Values(RayCase{"everything_hits_the_trigger", Physics::kAllLayers, 200, true,
                              "mist"},
                      RayCase{"triggers_skipped", Physics::kAllLayers, 200, false, "rock"},
                      RayCase{"ground_only", kGround, 200, false, "ground"},
                      RayCase{"body_child", kDeck | kGround, 200, false, "deck"},
                      RayCase{"too_short", kGround, 4, false, ""},
                      RayCase{"empty_mask", 0, 200, true, ""},
                      RayCase{"endless", kGround, INFINITY, false, "ground"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, ZeroDirectionHitsNothing) {
    eng::World world;
    Box("ground", {0, 0, 0}, {4, 4, 4});
    eng::RaycastHit hit;
    // A zero vector cannot be normalised, so the query has to turn it down before dividing by its
    // length.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, 10, Physics::kAllLayers, hit));
}

// ---- time

TEST(PhysicsTime, TimeScaleZeroRunsNoStep) {
    eng::World world;
    Events events;
    auto* ball = Box("ball", {0, 1, 0}, {1, 1, 1});
    RigidBody* rb = Body(ball, false);
    Listen(Box("zone", {0, 0, 0}, {1, 1, 1}, 0, true), events);
    // Shared by the whole program, so it must be back at 1 before the test ends. The checks in
    // between are expectations, which do not leave early, so the line that restores it is always
    // reached.
    eng::Time::timeScale = 0.f;
    Frames(world, 50);
    EXPECT_EQ(ball->transform().position().y, 1.f);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.f));
    EXPECT_TRUE(events.empty());
    eng::Time::timeScale = 1.f;
    Frames(world, 50);
    EXPECT_LT(ball->transform().position().y, 0.f);
    // Guards the call to front, which needs at least one entry.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "enter ball");
}

// ---- shapes

struct ShapeCase {
    const char* name;
    std::function<void(eng::GameObject*)> add;
    glm::vec3 scale;
    // The height at which a ray from above must strike, worked out from the default sizes, the
    // collider's centre and the object's scale.
    float top;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, TakeTheirObjectsScaleAndCentre) {
    const ShapeCase& c = GetParam();
    eng::World world;
    auto* o = eng::GameObject::Create("shape");
    o->transform().SetLocalScale(c.scale);
    c.add(o);
    eng::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
}

// The raised box has its top at (1 + 0.5) * 2 = 3. A sphere grows by its largest axis, 0.5 * 3 =
// 1.5. The upright capsule reaches 1 * 3 = 3, while the one lying along x shows its radius there,
// 0.5 * 3 = 1.5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Shapes,
    ::testing::Values(
        ShapeCase{
            "box", [](eng::GameObject* o) { o->AddComponent<eng::BoxCollider>(); }, {1, 4, 1}, 2.f},
        ShapeCase{"box_centred_higher",
                  [](eng::GameObject* o) {
                      o->AddComponent<eng::BoxCollider>()->SetCenter({0, 1, 0});
                  },
                  {1, 2, 1},
                  3.f},
        ShapeCase{"sphere_takes_largest_axis",
                  [](eng::GameObject* o) { o->AddComponent<eng::SphereCollider>(); },
                  {3, 1, 1},
                  1.5f},
        ShapeCase{"capsule_along_y",
                  [](eng::GameObject* o) { o->AddComponent<eng::CapsuleCollider>(); },
                  {1, 3, 1},
                  3.f},
        ShapeCase{"mesh",
                  [](eng::GameObject* o) {
                      o->AddComponent<eng::MeshCollider>()->SetMesh(
                          {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}, {0, 1, 2, 0, 2, 3});
                  },
                  {1, 2, 1},
                  2.f},
        ShapeCase{"capsule_along_x",
                  [](eng::GameObject* o) {
                      o->AddComponent<eng::CapsuleCollider>()->SetDirection(
                          eng::CapsuleCollider::Axis::X);
                  },
                  {1, 3, 1},
                  1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A shape whose object is scaled after it was placed meets rays as one made at that scale, to
// the bit (box, sphere and capsule are fitted in place, the mesh is made anew).
TEST_P(Shapes, ScaledAfterPlacingMatchMadeAtThatScale) {
    const ShapeCase& c = GetParam();
    const glm::vec3 scale = c.scale * 1.37f;  // sizes that round
    // Builds the shape in a world of its own, either at the final scale from the start or taken
    // there by way of other scales, and returns what the last cast found.
    auto hits = [&c, scale](bool scaleLater) {
        eng::World world;
        auto* o = eng::GameObject::Create("shape");
        o->transform().SetPosition({0.1f, 0.2f, -0.3f});
        if (!scaleLater) o->transform().SetLocalScale(scale);
        c.add(o);
        std::vector<float> points;
        auto cast = [&points] {
            // Each cast starts over, so only the one at the final scale is compared. The earlier
            // casts make sure the shape has really been in use at the other scales.
            points.clear();
            for (const glm::vec3 from : {glm::vec3{0, 10, 0}, {0.37f, 10, 0.21f}, {-8, 0.4f, 0}}) {
                eng::RaycastHit hit;
                const glm::vec3 toward = from.y > 5.f ? glm::vec3{0, -1, 0} : glm::vec3{1, 0, 0};
                // A miss adds nothing, so the two results also differ in length when one shape is
                // hit by a ray that passes the other.
                if (Physics::Raycast(from, toward, 20, Physics::kAllLayers, hit))
                    points.insert(points.end(), {hit.point.x, hit.point.y, hit.point.z,
                                                 hit.normal.x, hit.normal.y, hit.normal.z});
            }
        };
        cast();  // placed at the first scale
        if (scaleLater) {
            // A stop at a smaller size, so the shape is refitted twice and any error carried over
            // from one fit to the next would show.
            o->transform().SetLocalScale(glm::vec3(0.61f));
            cast();
            o->transform().SetLocalScale(scale);
        }
        cast();
        return points;
    };
    const std::vector<float> made = hits(false);
    // Two empty results would count as equal, so at least one ray has to hit.
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(hits(true), made);
}

// A static box shrinking under a body asleep on it lets the body fall onto what is left, and
// a body's own box growing lifts it: both keep their place in the physics world.
TEST(Shapes, ScaleChangesReachBodiesResting) {
    eng::World world;
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* stand = Box("stand", {0, 1, 0}, {2, 2, 2});
    auto* crate = Box("crate", {0, 2.5f, 0}, {1, 1, 1});
    Body(crate, false);
    Frames(world, 180);
    ASSERT_NEAR(crate->transform().position().y, 2.5f, 0.05f);
    stand->transform().SetLocalScale({1, 0.5f, 1});  // top at 1.5 now
    Frames(world, 180);
    // The stand's top has dropped from 2 to 1.5, and the crate's middle rests 0.5 above it. The
    // crate was asleep, so the change of scale also has to wake it.
    EXPECT_NEAR(crate->transform().position().y, 2.f, 0.05f);
    crate->transform().SetLocalScale(glm::vec3(2.f));
    Frames(world, 180);
    // The crate is now 2 high, so its middle rests 1 above the stand's top at 1.5.
    EXPECT_NEAR(crate->transform().position().y, 2.5f, 0.05f);
}

// A wreck shrinks to nothing on the road before it is removed.
TEST(Shapes, ShrinkingToNothingStaysSound) {
    eng::World world;
    Box("road", {0, -0.5f, 0}, {20, 1, 20});
    auto* wreck = eng::GameObject::Create("wreck");
    wreck->transform().SetPosition({0, 1, 0});
    auto* parts = Box("parts", {0, 1.5f, 0}, {1, 1, 1}, 0, false, &wreck->transform());
    parts->AddComponent<eng::SphereCollider>()->SetCenter({0, 1, 0});
    parts->AddComponent<eng::CapsuleCollider>()->SetCenter({1, 0, 0});
    RigidBody* rb = Body(wreck, false);
    for (int i = 0; i <= 60; ++i) {
        // Ends at a scale of exactly zero, where a box, a sphere and a capsule all lose their
        // size. Volumes and inertia worked out from that can turn into divisions by zero, which
        // would show up as values that are not finite.
        wreck->transform().SetLocalScale(glm::vec3(1.f - static_cast<float>(i) / 60.f));
        Frames(world, 1);
    }
    Frames(world, 10);
    const glm::vec3 p = wreck->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(rb->velocity().y));
    EXPECT_GT(p.y, -1.f);  // what is left still lies on the road
}

TEST(Shapes, MeshCarriesWhatFallsOnItAndRefusesBadIndices) {
    eng::World world;
    // A ramp falling toward +x, as a road built along a slope would be; below a body, yet
    // static.
    auto* carrier = eng::GameObject::Create("carrier");
    Body(carrier, true);
    auto* ramp = eng::GameObject::Create("ramp", &carrier->transform());
    ramp->AddComponent<eng::MeshCollider>()->SetMesh(
        {{-5, 2, -2}, {-5, 2, 2}, {5, -2, 2}, {5, -2, -2}}, {0, 1, 2, 0, 2, 3});
    auto* ball = eng::GameObject::Create("ball");
    ball->transform().SetPosition({-3, 3, 0});
    ball->AddComponent<eng::SphereCollider>();
    Body(ball, false);
    Frames(world, 50);
    // The ramp stands below a carrier with a body, yet its mesh must not join that body.
    EXPECT_EQ(ramp->GetComponent<eng::MeshCollider>()->attachedRigidbody(), nullptr);
    const glm::vec3 p = ball->transform().position();
    EXPECT_GT(p.x, -2.5f);        // rolled down the slope
    EXPECT_GT(p.y, -0.4f * p.x);  // on the surface (y = -0.4 x), not through it

    eng::LogCapture log;
    auto* broken = eng::GameObject::Create("broken");
    broken->transform().SetPosition({0, 10, 0});
    broken->AddComponent<eng::MeshCollider>()->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}},
                                                       {0, 1, 3});
    EXPECT_TRUE(log.Contains("index 3 is past its 3 positions"));
    // One bad index rejects the whole mesh, so no triangle is left that could read past the
    // positions.
    EXPECT_EQ(broken->GetComponent<eng::MeshCollider>()->triangleCount(), 0);
    eng::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 30, Physics::kAllLayers, hit));
    // The ray comes down through the broken object at height 10 and must reach the ramp, which
    // shows that the rejected mesh left no shape behind.
    EXPECT_EQ(hit.collider->gameObject().name(), "ramp");
}

// ---- Bullet's memory

struct BlockCase {
    const char* name;
    size_t size;
    // True if a freed block of this size is held back for the next request of that size, false if
    // each request goes to the heap.
    bool kept;
};

class BulletBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BulletBlocks, FreedSmallBlocksComeBackWithoutTheHeap) {
    // Comes before the first allocation, so that both blocks are handed out and taken back by the
    // same allocator.
    eng::BulletHeap::Install();
    const BlockCase c = GetParam();
    void* first = btAlignedAlloc(c.size, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    // Writes to every byte that was asked for, so the block must really be that large and must
    // survive being freed with its contents changed.
    std::fill_n(static_cast<char*>(first), c.size, '\x5a');
    btAlignedFree(first);
    // Read after the free, so the difference below counts only the second request: 0 when the kept
    // block is reused, 1 when the heap is asked.
    const long heapBefore = eng::BulletHeap::heapBlocks();
    void* again = btAlignedAlloc(c.size, 16);
    if (c.kept) {
        EXPECT_EQ(again, first);
    }
    EXPECT_EQ(eng::BulletHeap::heapBlocks() - heapBefore, c.kept ? 0 : 1);
    // A block of another size is never the one kept for this size.
    void* other = btAlignedAlloc(c.size + 64, 16);
    EXPECT_NE(other, again);
    btAlignedFree(other);
    btAlignedFree(again);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BulletBlocks,
                         ::testing::Values(BlockCase{"tiny", 1, true},
                                           BlockCase{"a_broadphase_proxy", 100, true},
                                           BlockCase{"largest_kept", 1024 - 48, true},
                                           BlockCase{"an_array", 5000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What comes and goes in a race: after its first time it takes no new block from the heap.
struct ComebackCase {
    const char* name;
    std::function<void(eng::GameObject*block, eng::GameObject*wall)> leave, comeBack;
};

class Comebacks : public ::testing::TestWithParam<ComebackCase> {};

TEST_P(Comebacks, TakeNoNewBulletMemory) {
    eng::World world;
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* wall = Box("wall", {3, 1, 0}, {1, 2, 4});
    auto* block = Box("block", {0, 0.5f, 0}, {1, 1, 1}, kPushableBlockLayer);
    Body(block, true);
    Frames(world, 3);
    const ComebackCase c = GetParam();
    auto roundTrip = [&] {
        c.leave(block, wall);
        // Frames are run after leaving and again after coming back, so each change reaches the
        // physics world before the next one undoes it.
        Frames(world, 3);
        c.comeBack(block, wall);
        Frames(world, 3);
    };
    // The first trip may take new blocks from the heap, so it is left out of the count. Later
    // trips should live on what it gave back.
    roundTrip();
    const long handedBefore = eng::BulletHeap::blocksHandedOut();
    const long heapBefore = eng::BulletHeap::heapBlocks();
    for (int i = 0; i < 3; ++i) roundTrip();
    // Shows that the trips do ask for memory. Without that, an unchanged heap count would prove
    // nothing.
    EXPECT_GT(eng::BulletHeap::blocksHandedOut(), handedBefore);
    EXPECT_EQ(eng::BulletHeap::heapBlocks(), heapBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Race, Comebacks,
    ::testing::Values(ComebackCase{
                          "object_switched_off_and_on",
                          [](eng::GameObject* block, eng::GameObject*) { block->SetActive(false); },
                          [](eng::GameObject* block, eng::GameObject*) { block->SetActive(true); }},
                      ComebackCase{"collider_switched_off_and_on",
                                   [](eng::GameObject*, eng::GameObject* wall) {
                                       wall->GetComponent<eng::BoxCollider>()->SetEnabled(false);
                                   },
                                   [](eng::GameObject*, eng::GameObject* wall) {
                                       wall->GetComponent<eng::BoxCollider>()->SetEnabled(true);
                                   }},
                      ComebackCase{"body_dynamic_and_kinematic_again",
                                   [](eng::GameObject* block, eng::GameObject*) {
                                       block->GetComponent<RigidBody>()->SetKinematic(false);
                                   },
                                   [](eng::GameObject* block, eng::GameObject*) {
                                       block->GetComponent<RigidBody>()->SetKinematic(true);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A wreck shrinks to nothing, is put away, and comes back at full size: its shape is refitted,
// so it makes no more than one that was put away unshrunk.
TEST(Comebacks, AtAnotherScaleRefitTheirShape) {
    eng::World world;
    auto* block = Box("block", {0, 0.5f, 0}, {1, 1, 1}, kPushableBlockLayer);
    Body(block, true);
    Frames(world, 3);
    // Counts the blocks handed out over one complete trip, including those for the changes of
    // scale. The full size is restored while the block is still inactive, so it has to be noticed
    // when the block comes back.
    auto blocksForRoundTrip = [&](float scaleWhenPutAway) {
        const long before = eng::BulletHeap::blocksHandedOut();
        block->transform().SetLocalScale(glm::vec3(scaleWhenPutAway));
        Frames(world, 1);
        block->SetActive(false);
        Frames(world, 1);
        block->transform().SetLocalScale(glm::vec3(1.f));
        block->SetActive(true);
        Frames(world, 1);
        return eng::BulletHeap::blocksHandedOut() - before;
    };
    const long unshrunk = blocksForRoundTrip(1.f);
    // A trip that handed out nothing would make the two comparisons below meaningless.
    EXPECT_GT(unshrunk, 0);
    EXPECT_EQ(blocksForRoundTrip(1e-4f), unshrunk);
    // An unshrunk trip once more, to show that the shrunken one left nothing behind that makes
    // later trips cost more.
    EXPECT_EQ(blocksForRoundTrip(1.f), unshrunk);
}

}  // namespace
