#include "scenes/vehicleTemplates.h"

#include <string>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "racers/bikeBody.h"
#include "vehicles/myBike.h"
#include "vehicles/myGlider.h"
#include "vehicles/mySurf.h"

namespace kestrel {

namespace {
constexpr float kVehicleMass = 5.f;
// The dead bike spins at 40 rad/s.
constexpr float kMaxSpin = 50.f;

eng::GameObject* Child(eng::Transform& parent, const char* name, glm::vec3 localPosition) {
    eng::GameObject* go = eng::GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(localPosition);
    return go;
}

// Root with a kinematic body (dynamic once wrecked) and the model container as first child.
eng::GameObject* VehicleRoot(const char* name, eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create(name, parent);
    Child(root->transform(), "Model", glm::vec3(0.f));
    auto* body = root->AddComponent<eng::RigidBody>();
    body->SetMass(kVehicleMass);
    body->SetKinematic(true);
    body->SetMaxAngularVelocity(kMaxSpin);
    return root;
}

eng::GameObject* WreckColliders(eng::Transform& root, glm::vec3 size, glm::vec3 center) {
    eng::GameObject* wreck = Child(root, "Wreck Colliders", glm::vec3(0.f));
    auto* box = wreck->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    wreck->SetActive(false);
    return wreck;
}

eng::GameObject* Part(eng::Transform* container, const std::string& name) {
    return eng::Templates::Instantiate(name, container);
}

eng::GameObject* BuildBike(eng::Transform* parent) {
    eng::GameObject* root = VehicleRoot("Bike", parent);
    eng::Transform& t = root->transform();
    auto* bike = root->AddComponent<myBike>();
    bike->modelContainer = t.GetChild(0);
    bike->myWheels = Part(t.GetChild(0), "Prefabs/Bike/Wheels1");
    bike->myBody = Part(t.GetChild(0), "Prefabs/Bike/BodyBlue");
    bike->colliderObject = WreckColliders(t, {0.5f, 0.9f, 1.8f}, {0.f, 0.45f, 0.f});
    bike->moveEffect = Child(t, "Move Effect", {0.f, 0.05f, -0.7f});
    bike->leftHandIkConnector = Child(t, "LeftHand", {-0.3f, 1.05f, 0.45f});
    bike->rightHandIkConnector = Child(t, "RightHand", {0.3f, 1.05f, 0.45f});
    bike->leftFootIkConnector = Child(t, "LeftFoot", {-0.2f, 0.35f, 0.1f});
    bike->rightFootIkConnector = Child(t, "RightFoot", {0.2f, 0.35f, 0.1f});
    bike->bodyIkConnector = Child(t, "Pelvis", {0.f, 0.85f, -0.15f});
    return root;
}

eng::GameObject* BuildSurf(eng::Transform* parent) {
    eng::GameObject* root = VehicleRoot("Surf", parent);
    eng::Transform& t = root->transform();
    auto* surf = root->AddComponent<mySurf>();
    surf->modelContainer = t.GetChild(0);
    surf->myDoska = Part(t.GetChild(0), "Prefabs/Surf/Fins1");
    surf->myBody = Part(t.GetChild(0), "Prefabs/Surf/BodyWave");
    surf->colliderObject = WreckColliders(t, {0.6f, 0.12f, 2.f}, {0.f, 0.06f, 0.f});
    auto* boardCollider = root->AddComponent<eng::BoxCollider>();
    boardCollider->SetSize({0.6f, 0.12f, 2.f});
    boardCollider->SetEnabled(false);
    surf->myCollider = boardCollider;
    surf->rippleParticleObject = Child(t, "Ripple", glm::vec3(0.f));
    surf->rippleParticleObject->SetActive(false);
    surf->myLM = eng::Physics::LayerBit(vehicleTemplates::kFloorLayer);
    surf->leftHandIkConnector = Child(t, "LeftHand", {-0.45f, 1.2f, 0.1f});
    surf->rightHandIkConnector = Child(t, "RightHand", {0.45f, 1.2f, -0.1f});
    surf->leftFootIkConnector = Child(t, "LeftFoot", {-0.05f, 0.12f, 0.35f});
    surf->rightFootIkConnector = Child(t, "RightFoot", {0.05f, 0.12f, -0.35f});
    surf->bodyIkConnector = Child(t, "Pelvis", {0.f, 0.9f, 0.f});
    return root;
}

eng::GameObject* BuildGlider(eng::Transform* parent) {
    eng::GameObject* root = VehicleRoot("Glider", parent);
    eng::Transform& t = root->transform();
    auto* glider = root->AddComponent<myGlider>();
    glider->modelContainer = t.GetChild(0);
    glider->myHandler = Part(t.GetChild(0), "Prefabs/Glider/Wings1");
    glider->myBody = Part(t.GetChild(0), "Prefabs/Glider/BodySky");
    glider->myColliderObject = WreckColliders(t, {3.f, 0.2f, 1.2f}, {0.f, 2.3f, 0.f});
    glider->leftHandIK = Child(t, "LeftHand", {-0.25f, 2.f, 0.1f});
    glider->rightHandIK = Child(t, "RightHand", {0.25f, 2.f, 0.1f});
    return root;
}

// Upgrade and skin parts: plain named objects the renderer dresses. Bike skins carry the
// rider's seat height.
void RegisterParts() {
    for (const char* prefix : {"Prefabs/Bike/Wheels", "Prefabs/Surf/Fins", "Prefabs/Glider/Wings"})
        for (int level = 1; level <= 5; ++level) {
            const std::string name = prefix + std::to_string(level);
            eng::Templates::Register(name, [name](eng::Transform* parent) {
                return eng::GameObject::Create(name, parent);
            });
        }
    struct BikeSkin {
        const char* name;
        float seatHeight;
    };
    for (const BikeSkin& skin :
         {BikeSkin{"Prefabs/Bike/BodyBlue", 0.85f}, BikeSkin{"Prefabs/Bike/BodyRed", 0.88f},
          BikeSkin{"Prefabs/Bike/BodyLime", 0.82f}, BikeSkin{"Prefabs/Bike/BodyGold", 0.9f}}) {
        eng::Templates::Register(skin.name, [skin](eng::Transform* parent) {
            eng::GameObject* go = eng::GameObject::Create(skin.name, parent);
            go->AddComponent<bikeBody>()->bodyIKlocalPosition = {0.f, skin.seatHeight, -0.15f};
            return go;
        });
    }
    for (const char* name :
         {"Prefabs/Surf/BodyWave", "Prefabs/Surf/BodySand", "Prefabs/Surf/BodyCoral",
          "Prefabs/Surf/BodyNight", "Prefabs/Glider/BodySky", "Prefabs/Glider/BodyMint",
          "Prefabs/Glider/BodyEmber", "Prefabs/Glider/BodyStorm"})
        eng::Templates::Register(
            name, [name](eng::Transform* parent) { return eng::GameObject::Create(name, parent); });
}
}  // namespace

void vehicleTemplates::Register() {
    RegisterParts();
    eng::Templates::Register(kBike, BuildBike);
    eng::Templates::Register(kSurf, BuildSurf);
    eng::Templates::Register(kGlider, BuildGlider);
}

}  // namespace kestrel
