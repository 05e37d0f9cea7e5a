/*
 * Builds a small driving scene entirely in code from primitive shapes. The ground comes first,
 * then the cart with its rider, then the camera and the light. The cart is the only thing with a
 * rigid body; the camera is its child, so it moves along without any follow code. QA_INput sits on
 * the same object as the body.
 */
#include "devtools/driveTestScene.h"

#include "devtools/QA_INput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"
#include "engine/rig/HumanoidRig.h"
#include "engine/rig/RigLook.h"
#include "racers/heroClips.h"
#include "scenes/lowPolyShapes.h"

namespace kestrel {

namespace {

using eng::Primitives;

// The slabs are 40 m longer than this and centred at half of it, so they run from z = -20 to z =
// 420, and the cart at z = 0 has ground behind it too.
constexpr float kRoadLength = 400.f;

void Ground() {
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    lowPolyShapes::Shape(ground->transform(), Primitives::Box(), {0.47f, 0.8f, 0.34f, 1.f},
                         {0.f, -0.5f, kRoadLength * 0.5f}, {80.f, 1.f, kRoadLength + 40.f});
    lowPolyShapes::Shape(ground->transform(), Primitives::Box(), {0.42f, 0.44f, 0.5f, 1.f},
                         {0.f, 0.01f, kRoadLength * 0.5f}, {5.f, 0.04f, kRoadLength + 40.f});
    // Stripes and posts show the speed.
    for (float z = -10.f; z < kRoadLength; z += 6.f) {
        // Rows stand every 6 m from z = -10 to z = 398. The stripe's centre is higher than the
        // road's so that its top shows above the asphalt.
        lowPolyShapes::Shape(ground->transform(), Primitives::Box(), {1.f, 0.93f, 0.45f, 1.f},
                             {0.f, 0.04f, z}, {0.25f, 0.03f, 2.5f});
        for (float side : {-3.4f, 3.4f})
            lowPolyShapes::Shape(ground->transform(), Primitives::Box(), {0.95f, 0.95f, 0.92f, 1.f},
                                 {side, 0.5f, z}, {0.18f, 1.f, 0.18f});
    }
    auto* floor = ground->AddComponent<eng::BoxCollider>();
    // Repeats the size and centre of the grass slab above, with its top at y = 0; change the two
    // together or the cart will float or sink.
    floor->SetSize({80.f, 1.f, kRoadLength + 40.f});
    floor->SetCenter({0.f, -0.5f, kRoadLength * 0.5f});
}

// A low cart with the rider standing on it; its body slides on the road.
eng::GameObject* Vehicle() {
    eng::GameObject* cart = eng::GameObject::Create("Test Vehicle");
    cart->transform().SetLocalPosition({0.f, 0.35f, 0.f});
    lowPolyShapes::Shape(cart->transform(), Primitives::Box(), {0.95f, 0.25f, 0.25f, 1.f},
                         {0.f, 0.f, 0.f}, {1.f, 0.3f, 1.8f});
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.6f, 0.6f})
            lowPolyShapes::Shape(cart->transform(), Primitives::Cylinder(),
                                 {0.15f, 0.15f, 0.18f, 1.f}, {x, -0.1f, z}, {0.5f, 0.15f, 0.5f},
                                 {0.f, 0.f, 90.f});
    eng::HumanoidRig* rider = eng::HumanoidRig::Build(
        "Rider", &cart->transform(), eng::RigLook::Preset(2), heroClips::Controller());
    // Half of the deck's 0.3 m height, which puts the rider's origin on top of the deck.
    rider->transform().SetLocalPosition({0.f, 0.15f, 0.f});
    rider->animator()->SetInteger("animInt", static_cast<int>(heroClips::Anim::run));
    // At 0.7 m high, this box reaches 0.35 m below the cart's origin, which is the height the cart
    // starts at, so it begins just touching the ground.
    cart->AddComponent<eng::BoxCollider>()->SetSize({1.f, 0.7f, 1.8f});
    auto* body = cart->AddComponent<eng::RigidBody>();
    body->SetMass(80.f);
    // Without this a knock could tip the cart, and the rider and camera would turn with it.
    body->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
    cart->AddComponent<QA_INput>();
    return cart;
}

}  // namespace

void driveTestScene::Build() {
    Ground();
    eng::GameObject* cart = Vehicle();
    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera", &cart->transform());
    cameraObject->transform().SetLocalPosition({0.f, 3.2f, -6.5f});
    cameraObject->transform().LookAt({0.f, 1.f, 4.f});
    cameraObject->AddComponent<eng::Camera>()->fieldOfView = 60.f;
    eng::GameObject* sun = eng::GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<eng::Light>();
}

}  // namespace kestrel
