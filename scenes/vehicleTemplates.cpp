#include "scenes/vehicleTemplates.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Primitives.h"
#include "engine/ui/SpriteCatalog.h"
#include "game/physicsLayers.h"
#include "racers/bikeBody.h"
#include "scenes/courseScenery.h"
#include "scenes/lowPolyShapes.h"
#include "scenes/modelIcon.h"
#include "scenes/racerTemplates.h"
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
    wreck->SetLayer(physicsLayers::kWreck);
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
    lowPolyShapes::Steady(*bike->moveEffect, {0.8f, 0.7f, 0.55f, 0.8f}, {0.8f, 0.7f, 0.55f, 0.f},
                          25.f, 1.2f, 0.3f, false);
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
    lowPolyShapes::Ripple(*surf->rippleParticleObject);
    surf->rippleParticleObject->SetActive(false);
    surf->myLM = eng::Physics::LayerBit(physicsLayers::kFloor) |
                 eng::Physics::LayerBit(physicsLayers::kCourseFloor);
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

using Color = glm::vec4;
const Color kTyre{0.15f, 0.15f, 0.18f, 1.f};
const Color kBlack{0.08f, 0.08f, 0.1f, 1.f};
const Color kWhite{0.95f, 0.95f, 0.97f, 1.f};
const Color kMetal{0.75f, 0.77f, 0.8f, 1.f};

// A part is a named root with its shapes as children, so it is replaced as one.
void RegisterPart(std::string name, std::function<void(eng::Transform&)> shapes) {
    eng::Templates::Register(name, [name, shapes](eng::Transform* parent) {
        eng::GameObject* root = eng::GameObject::Create(name, parent);
        shapes(root->transform());
        return root;
    });
}

using eng::Primitives;
using S = lowPolyShapes;

// Upgrades grow with the level: bigger wheels, more fins, wider wings.
void RegisterUpgrades() {
    for (int level = 1; level <= 5; ++level) {
        const float shine = 0.15f * static_cast<float>(level);
        const Color hub{0.7f + shine * 0.3f, 0.7f, 0.75f - shine, 1.f};
        RegisterPart("Prefabs/Bike/Wheels" + std::to_string(level),
                     [level, hub](eng::Transform& t) {
                         const float r = 0.3f + 0.02f * static_cast<float>(level);
                         for (const float z : {-0.55f, 0.55f}) {
                             S::Shape(t, Primitives::Cylinder(), kTyre, {0.f, r, z},
                                      {2 * r, 0.14f, 2 * r}, {0.f, 0.f, 90.f});
                             S::Shape(t, Primitives::Sphere(), hub, {0.f, r, z}, glm::vec3(0.2f));
                         }
                     });
        RegisterPart("Prefabs/Surf/Fins" + std::to_string(level), [level](eng::Transform& t) {
            for (int i = 0; i < level; ++i) {
                const float x = (static_cast<float>(i) - (level - 1) / 2.f) * 0.12f;
                S::Shape(t, Primitives::Box(), kWhite, {x, -0.08f, -0.75f}, {0.03f, 0.16f, 0.22f});
            }
        });
        RegisterPart("Prefabs/Glider/Wings" + std::to_string(level), [level](eng::Transform& t) {
            const float span = 2.4f + 0.2f * static_cast<float>(level);
            S::Shape(t, Primitives::Box(), kMetal, {0.f, 2.35f, 0.f}, {span, 0.04f, 0.08f});
            S::Shape(t, Primitives::Box(), kMetal, {0.f, 2.35f, -0.2f}, {0.06f, 0.06f, 1.3f});
        });
    }
}

struct Skin {
    const char* name;
    Color color;
    float seatHeight;  // bikes only
};

void RegisterSkins() {
    for (const Skin& skin : {Skin{"Prefabs/Bike/BodyRed", {0.9f, 0.2f, 0.2f, 1.f}, 0.88f},
                             Skin{"Prefabs/Bike/BodyBlue", {0.2f, 0.45f, 0.95f, 1.f}, 0.85f},
                             Skin{"Prefabs/Bike/BodyLime", {0.5f, 0.9f, 0.2f, 1.f}, 0.82f},
                             Skin{"Prefabs/Bike/BodyGold", {0.95f, 0.75f, 0.2f, 1.f}, 0.9f}}) {
        RegisterPart(skin.name, [skin](eng::Transform& t) {
            S::Shape(t, Primitives::Box(), skin.color, {0.f, 0.6f, 0.f}, {0.16f, 0.22f, 1.1f});
            S::Shape(t, Primitives::Box(), skin.color, {0.f, 0.82f, 0.2f}, {0.34f, 0.24f, 0.5f});
            S::Shape(t, Primitives::Box(), kBlack, {0.f, 0.84f, -0.22f}, {0.28f, 0.1f, 0.45f});
            S::Shape(t, Primitives::Cylinder(), kMetal, {0.f, 1.05f, 0.45f}, {0.05f, 0.7f, 0.05f},
                     {0.f, 0.f, 90.f});
            t.gameObject().AddComponent<bikeBody>()->bodyIKlocalPosition = {0.f, skin.seatHeight,
                                                                            -0.15f};
        });
    }
    for (const Skin& skin : {Skin{"Prefabs/Surf/BodyWave", {0.1f, 0.6f, 0.9f, 1.f}, 0.f},
                             Skin{"Prefabs/Surf/BodySand", {0.9f, 0.8f, 0.55f, 1.f}, 0.f},
                             Skin{"Prefabs/Surf/BodyCoral", {1.f, 0.45f, 0.4f, 1.f}, 0.f},
                             Skin{"Prefabs/Surf/BodyNight", {0.2f, 0.2f, 0.4f, 1.f}, 0.f}})
        RegisterPart(skin.name, [skin](eng::Transform& t) {
            S::Shape(t, Primitives::Box(), skin.color, {0.f, 0.04f, 0.f}, {0.6f, 0.08f, 2.f});
            S::Shape(t, Primitives::Box(), kWhite, {0.f, 0.045f, 0.f}, {0.1f, 0.085f, 1.9f});
        });
    for (const Skin& skin : {Skin{"Prefabs/Glider/BodySky", {0.4f, 0.7f, 1.f, 1.f}, 0.f},
                             Skin{"Prefabs/Glider/BodyMint", {0.4f, 0.9f, 0.7f, 1.f}, 0.f},
                             Skin{"Prefabs/Glider/BodyEmber", {1.f, 0.4f, 0.2f, 1.f}, 0.f},
                             Skin{"Prefabs/Glider/BodyStorm", {0.35f, 0.35f, 0.45f, 1.f}, 0.f}})
        RegisterPart(skin.name, [skin](eng::Transform& t) {
            for (const float side : {-1.f, 1.f})
                S::Shape(t, Primitives::Box(), skin.color, {side * 0.75f, 2.42f, -0.2f},
                         {1.5f, 0.03f, 1.2f}, {0.f, 0.f, side * -8.f});
            S::Shape(t, Primitives::Cylinder(), kBlack, {0.f, 2.f, 0.1f}, {0.04f, 0.7f, 0.04f},
                     {0.f, 0.f, 90.f});
        });
}

// Each skin's icon is its own model on the first upgrade, seen as the mode buttons see it.
void RegisterSkinIcons() {
    struct Vehicle {
        const char* prefix;
        const char* upgrade;
        glm::vec3 view;
        std::vector<const char*> skins;
    };
    for (const Vehicle& v :
         {Vehicle{
              "Bike", "Prefabs/Bike/Wheels1", {1.f, -0.35f, 0.3f}, {"Red", "Blue", "Lime", "Gold"}},
          Vehicle{"Surf",
                  "Prefabs/Surf/Fins1",
                  {1.f, -0.6f, 0.45f},
                  {"Coral", "Wave", "Sand", "Night"}},
          Vehicle{"Glider",
                  "Prefabs/Glider/Wings1",
                  {0.55f, -0.6f, 1.f},
                  {"Sky", "Ember", "Mint", "Storm"}}})
        for (const char* skin : v.skins) {
            const std::string model = std::string("Prefabs/") + v.prefix + "/Body" + skin;
            eng::SpriteCatalog::Register(std::string("Sprites/Skins/") + v.prefix + skin,
                                         [model, upgrade = std::string(v.upgrade), view = v.view] {
                                             return modelIcon::Render({upgrade, model}, view);
                                         });
        }
}
}  // namespace

void vehicleTemplates::Register() {
    RegisterUpgrades();
    RegisterSkins();
    RegisterSkinIcons();
    eng::Templates::Register(kBike, BuildBike);
    eng::Templates::Register(kSurf, BuildSurf);
    eng::Templates::Register(kGlider, BuildGlider);
}

}  // namespace kestrel
