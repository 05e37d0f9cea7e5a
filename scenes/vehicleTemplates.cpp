/*
 * Registers, by name, the builders of the bike, the surfboard and the glider, along with their
 * upgrade parts, skins and skin icons. Registering only hands over functions; shapes are made when
 * one of them is called with a parent. A vehicle is a root with a physics body and a "Model"
 * child, into which its builder instantiates one upgrade part and one skin body through their
 * template names. Those parts must therefore be registered before a vehicle is first instantiated.
 * Skin icons use the same part names. Offsets are local to the root, with y up and +z towards the
 * front.
 */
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

// Sets only the position; rotation and scale stay as created.
eng::GameObject* Child(eng::Transform& parent, const char* name, glm::vec3 localPosition) {
    eng::GameObject* go = eng::GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(localPosition);
    return go;
}

// Root with a kinematic body (dynamic once wrecked) and the model container as first child.
eng::GameObject* VehicleRoot(const char* name, eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create(name, parent);
    // Has to be made before any other child, because the builders fetch the container with
    // GetChild(0).
    Child(root->transform(), "Model", glm::vec3(0.f));
    auto* body = root->AddComponent<eng::RigidBody>();
    body->SetMass(kVehicleMass);
    body->SetKinematic(true);
    body->SetMaxAngularVelocity(kMaxSpin);
    return root;
}

// Puts the crash box on a child of its own with the wreck layer, switched off. The vehicle
// component gets the returned object and can turn the whole child on without touching the root's
// layer.
eng::GameObject* WreckColliders(eng::Transform& root, glm::vec3 size, glm::vec3 center) {
    eng::GameObject* wreck = Child(root, "Wreck Colliders", glm::vec3(0.f));
    wreck->SetLayer(physicsLayers::kWreck);
    auto* box = wreck->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    wreck->SetActive(false);
    return wreck;
}

// Makes a registered part under the container and returns its root, which the vehicle component
// keeps so the part can be found again.
eng::GameObject* Part(eng::Transform* container, const std::string& name) {
    return eng::Templates::Instantiate(name, container);
}

// Starts with the first upgrade row and the blue skin. The component is given pointers to the
// children built here, so a new attachment point needs both the child and the assignment.
eng::GameObject* BuildBike(eng::Transform* parent) {
    eng::GameObject* root = VehicleRoot("Bike", parent);
    eng::Transform& t = root->transform();
    auto* bike = root->AddComponent<myBike>();
    bike->modelContainer = t.GetChild(0);
    bike->myWheels = Part(t.GetChild(0), "Prefabs/Bike/Wheels1");
    bike->myBody = Part(t.GetChild(0), "Prefabs/Bike/BodyBlue");
    // Centred at half its height, so the 0.9-high box stands on the root's origin.
    bike->colliderObject = WreckColliders(t, {0.5f, 0.9f, 1.8f}, {0.f, 0.45f, 0.f});
    // Low and just behind the rear axle, which is at z -0.55 on the first wheels.
    bike->moveEffect = Child(t, "Move Effect", {0.f, 0.05f, -0.7f});
    // Both colours are the same dusty tone and differ only in alpha, 0.8 and 0.
    lowPolyShapes::Steady(*bike->moveEffect, {0.8f, 0.7f, 0.55f, 0.8f}, {0.8f, 0.7f, 0.55f, 0.f},
                          25.f, 1.2f, 0.3f, false);
    // Same height and depth as the handlebar in BikeFrame (y 1.05, z 0.45). Move them together or
    // the hands leave the bar.
    bike->leftHandIkConnector = Child(t, "LeftHand", {-0.3f, 1.05f, 0.45f});
    bike->rightHandIkConnector = Child(t, "RightHand", {0.3f, 1.05f, 0.45f});
    bike->leftFootIkConnector = Child(t, "LeftFoot", {-0.2f, 0.35f, 0.1f});
    bike->rightFootIkConnector = Child(t, "RightFoot", {0.2f, 0.35f, 0.1f});
    // Matches the default seatHeight of 0.85 and the z of -0.15 that RegisterSkins gives each bike
    // body.
    bike->bodyIkConnector = Child(t, "Pelvis", {0.f, 0.85f, -0.15f});
    return root;
}

// Same pattern as BuildBike, with a second collider and a ripple effect in place of the dust.
eng::GameObject* BuildSurf(eng::Transform* parent) {
    eng::GameObject* root = VehicleRoot("Surf", parent);
    eng::Transform& t = root->transform();
    auto* surf = root->AddComponent<mySurf>();
    surf->modelContainer = t.GetChild(0);
    surf->myDoska = Part(t.GetChild(0), "Prefabs/Surf/Fins1");
    surf->myBody = Part(t.GetChild(0), "Prefabs/Surf/BodyWave");
    surf->colliderObject = WreckColliders(t, {0.6f, 0.12f, 2.f}, {0.f, 0.06f, 0.f});
    // A second box of the same size, on the root itself and disabled. It is separate from the
    // wreck box: this one is reached through myCollider, the other through colliderObject.
    auto* boardCollider = root->AddComponent<eng::BoxCollider>();
    boardCollider->SetSize({0.6f, 0.12f, 2.f});
    boardCollider->SetEnabled(false);
    surf->myCollider = boardCollider;
    surf->rippleParticleObject = Child(t, "Ripple", glm::vec3(0.f));
    lowPolyShapes::Ripple(*surf->rippleParticleObject);
    surf->rippleParticleObject->SetActive(false);
    // One bit for each layer, joined with OR, so the mask covers the two floor layers and nothing
    // else.
    surf->myLM = eng::Physics::LayerBit(physicsLayers::kFloor) |
                 eng::Physics::LayerBit(physicsLayers::kCourseFloor);
    // Hands are held out to the sides with nothing to grip; the feet stand one ahead of the other,
    // at z 0.35 and -0.35, in a sideways stance.
    surf->leftHandIkConnector = Child(t, "LeftHand", {-0.45f, 1.2f, 0.1f});
    surf->rightHandIkConnector = Child(t, "RightHand", {0.45f, 1.2f, -0.1f});
    surf->leftFootIkConnector = Child(t, "LeftFoot", {-0.05f, 0.12f, 0.35f});
    surf->rightFootIkConnector = Child(t, "RightFoot", {0.05f, 0.12f, -0.35f});
    surf->bodyIkConnector = Child(t, "Pelvis", {0.f, 0.9f, 0.f});
    return root;
}

// Sets targets for the hands only; the glider gets no foot or pelvis points here.
eng::GameObject* BuildGlider(eng::Transform* parent) {
    eng::GameObject* root = VehicleRoot("Glider", parent);
    eng::Transform& t = root->transform();
    auto* glider = root->AddComponent<myGlider>();
    glider->modelContainer = t.GetChild(0);
    glider->myHandler = Part(t.GetChild(0), "Prefabs/Glider/Wings1");
    glider->myBody = Part(t.GetChild(0), "Prefabs/Glider/BodySky");
    // Up at wing height, near the spar at 2.35, not down at the root.
    glider->myColliderObject = WreckColliders(t, {3.f, 0.2f, 1.2f}, {0.f, 2.3f, 0.f});
    // On the line of the bar drawn by Sails (y 2, z 0.1); the two have to move together.
    glider->leftHandIK = Child(t, "LeftHand", {-0.25f, 2.f, 0.1f});
    glider->rightHandIK = Child(t, "RightHand", {0.25f, 2.f, 0.1f});
    return root;
}

using Color = glm::vec4;
// Palette shared by the upgrade parts and the skins. Skins copy these values when their lists are
// built.
const Color kTyre{0.15f, 0.15f, 0.18f, 1.f};
const Color kBlack{0.08f, 0.08f, 0.1f, 1.f};
const Color kWhite{0.95f, 0.95f, 0.97f, 1.f};
const Color kMetal{0.75f, 0.77f, 0.8f, 1.f};
const Color kGoldMetal{0.95f, 0.78f, 0.3f, 1.f};
const Color kGlow{1.f, 0.55f, 0.15f, 1.f};

// A part is a named root with its shapes as children, so it is replaced as one.
void RegisterPart(std::string name, std::function<void(eng::Transform&)> shapes) {
    // Captures copies of the name and the shape function, because the parameters are gone by the
    // time the template is instantiated.
    eng::Templates::Register(name, [name, shapes](eng::Transform* parent) {
        eng::GameObject* root = eng::GameObject::Create(name, parent);
        shapes(root->transform());
        return root;
    });
}

using eng::Primitives;
using S = lowPolyShapes;
using glm::vec3;

// 0 at the first upgrade row, 1 at the last, so every row is a step bigger than the one
// before.
float Growth(int level) {
    // Expects levels from 1 to kUpgradeLooks, and kUpgradeLooks above 1, since the divisor is one
    // less than it.
    return static_cast<float>(level - 1) / static_cast<float>(vehicleTemplates::kUpgradeLooks - 1);
}
// Plain metal on the first row, full gold on the last, a blend between.
Color HubColor(float g) { return glm::mix(kMetal, kGoldMetal, g); }

// Bike: wider, taller wheels set further apart; discs from the 4th row, an exhaust from the
// 6th, a booster from the 9th.
void BikeWheels(eng::Transform& t, int level) {
    const float g = Growth(level);
    // From first row to last the radius goes from 0.28 to 0.44, the width from 0.12 to 0.3 and the
    // axle distance from 0.55 to 0.8.
    const float r = 0.28f + 0.16f * g;
    const float width = 0.12f + 0.18f * g;
    const float axle = 0.55f + 0.25f * g;
    for (const float z : {-axle, axle}) {
        // The centre is at height r, so the wheel touches y 0 whatever its size. The 90 degree
        // roll lays the cylinder across the bike, which makes its y scale the width.
        S::Shape(t, Primitives::Cylinder(), kTyre, {0.f, r, z}, {2 * r, width, 2 * r},
                 {0.f, 0.f, 90.f});
        S::Shape(t, Primitives::Sphere(), HubColor(g), {0.f, r, z}, vec3(0.16f + 0.1f * g));
        // Smaller across than the tyre (1.3r against 2r) but 0.02 wider, so the disc shows on both
        // sides and does not lie flush with the tyre.
        if (level >= 4)
            S::Shape(t, Primitives::Cylinder(), HubColor(g), {0.f, r, z},
                     {1.3f * r, width + 0.02f, 1.3f * r}, {0.f, 0.f, 90.f});
    }
    if (level >= 6)
        S::Shape(t, Primitives::Cylinder(), kMetal, {0.2f, 0.45f, -0.55f},
                 {0.1f + 0.04f * g, 0.7f, 0.1f + 0.04f * g}, {-75.f, 0.f, 0.f});
    // The glow cone sits behind the booster on the same axis; both are turned to lie along z.
    if (level >= 9) {
        S::Shape(t, Primitives::Cylinder(), kBlack, {0.f, 0.95f, -0.65f}, {0.26f, 0.45f, 0.26f},
                 {90.f, 0.f, 0.f});
        S::Shape(t, Primitives::Cone(), kGlow, {0.f, 0.95f, -0.95f}, {0.22f, 0.25f, 0.22f},
                 {-90.f, 0.f, 0.f});
    }
}

// Surfboard: more and taller fins, a tail jet from the 2nd row that grows, twin jets from
// the 7th.
void SurfFins(eng::Transform& t, int level) {
    const float g = Growth(level);
    // Whole-number division adds a fin every third row: rows 1 to 3 have one, 4 to 6 two, 7 to 9
    // three.
    const int fins = 1 + (level - 1) / 3;
    for (int i = 0; i < fins; ++i) {
        // Spreads the fins evenly about the middle: two stand at -0.065 and 0.065, three at -0.13,
        // 0 and 0.13.
        const float x = (static_cast<float>(i) - (fins - 1) / 2.f) * 0.13f;
        S::Shape(t, Primitives::Box(), kWhite, {x, -0.1f, -0.75f},
                 {0.03f, 0.14f + 0.1f * g, 0.22f + 0.1f * g});
    }
    // The first row has a fin and no jet.
    if (level < 2) return;
    const float jet = 0.1f + 0.08f * g;
    const int jets = level >= 7 ? 2 : 1;
    for (int i = 0; i < jets; ++i) {
        // A single jet is centred; a pair goes 0.18 to either side.
        const float x = jets == 1 ? 0.f : (i == 0 ? -0.18f : 0.18f);
        S::Shape(t, Primitives::Cylinder(), kMetal, {x, 0.12f, -0.95f}, {jet, 0.3f + 0.3f * g, jet},
                 {90.f, 0.f, 0.f});
        // The jet grows by 0.3g about its own centre, so its rear end moves back by half of that.
        // The flame moves by the same 0.15g and stays at the end.
        S::Shape(t, Primitives::Cone(), kGlow, {x, 0.12f, -1.2f - 0.15f * g},
                 {jet * 0.8f, 0.2f, jet * 0.8f}, {-90.f, 0.f, 0.f});
    }
}

// Glider: a wider spar with taller tip plates, a tail boom from the 4th row, a propeller pod
// from the 8th.
void GliderWings(eng::Transform& t, int level) {
    const float g = Growth(level);
    // From 3.1 on the first row to 4.5 on the last.
    const float span = 3.1f + 1.4f * g;
    S::Shape(t, Primitives::Box(), kMetal, {0.f, 2.35f, 0.f}, {span, 0.05f, 0.09f});
    S::Shape(t, Primitives::Box(), kMetal, {0.f, 2.35f, -0.2f}, {0.06f, 0.06f, 1.3f});
    // Placed at half the span, so the plates stay on the spar's tips as it widens.
    for (const float side : {-1.f, 1.f})
        S::Shape(t, Primitives::Box(), HubColor(g), {side * span * 0.5f, 2.4f, -0.1f},
                 {0.05f, 0.2f + 0.35f * g, 0.6f});
    if (level >= 4) {
        // Runs from z -0.7 to -1.7 and overlaps the keel above, which ends at -0.85, so no gap
        // shows. The tail fin stands at the boom's far end.
        S::Shape(t, Primitives::Box(), kMetal, {0.f, 2.35f, -1.2f}, {0.05f, 0.05f, 1.f});
        S::Shape(t, Primitives::Box(), HubColor(g), {0.f, 2.5f, -1.7f},
                 {0.04f, 0.3f + 0.2f * g, 0.35f});
    }
    if (level >= 8) {
        S::Shape(t, Primitives::Capsule(), kBlack, {0.f, 2.25f, -0.5f}, {0.2f, 0.2f, 0.2f},
                 {90.f, 0.f, 0.f});
        // The propeller blade, behind the pod, which is centred at z -0.5.
        S::Shape(t, Primitives::Box(), kMetal, {0.f, 2.25f, -0.75f}, {0.7f, 0.06f, 0.02f});
    }
}

// Registers one template per row and vehicle, with the row number ending the name. The vehicle
// builders and the skin icons ask for number 1 by its full name.
void RegisterUpgrades() {
    for (int level = 1; level <= vehicleTemplates::kUpgradeLooks; ++level) {
        const std::string n = std::to_string(level);
        // The row is captured by value, since the loop variable does not outlive the loop.
        RegisterPart("Prefabs/Bike/Wheels" + n,
                     [level](eng::Transform& t) { BikeWheels(t, level); });
        RegisterPart("Prefabs/Surf/Fins" + n, [level](eng::Transform& t) { SurfFins(t, level); });
        RegisterPart("Prefabs/Glider/Wings" + n,
                     [level](eng::Transform& t) { GliderWings(t, level); });
    }
}

// A skin: two colours and a part of its own, so it reads apart from the others at a glance.
struct Skin {
    const char* name;  // the vehicle's folder and the skin's, "Bike/Red"
    Color main;
    Color trim;
    // Receives the skin as an argument, so the lambdas below capture nothing and always use the
    // colours of the copy they are called with.
    std::function<void(eng::Transform&, const Skin&)> part;
    // Applies where the list leaves it out, as "Bike/Blue" and "Bike/Night" do.
    float seatHeight = 0.85f;  // bikes only
};

// The frame shared by the bike skins; RegisterSkins adds the skin's own part on top of it.
void BikeFrame(eng::Transform& t, const Skin& s) {
    S::Shape(t, Primitives::Box(), s.main, {0.f, 0.6f, 0.f}, {0.16f, 0.22f, 1.1f});
    S::Shape(t, Primitives::Box(), s.main, {0.f, 0.82f, 0.2f}, {0.34f, 0.24f, 0.5f});
    // The box above tops out at 0.94, and this strip fills 0.94 to 0.96, so it lies on the
    // surface.
    S::Shape(t, Primitives::Box(), s.trim, {0.f, 0.95f, 0.2f}, {0.1f, 0.02f, 0.46f});
    S::Shape(t, Primitives::Box(), kBlack, {0.f, 0.84f, -0.22f}, {0.28f, 0.1f, 0.45f});
    S::Shape(t, Primitives::Cylinder(), kMetal, {0.f, 1.05f, 0.45f}, {0.05f, 0.7f, 0.05f},
             {0.f, 0.f, 90.f});
}

const std::vector<Skin>& BikeSkins() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and both registration passes read the same list.
    static const std::vector<Skin> skins{
        {"Bike/Red",
         {0.9f, 0.2f, 0.2f, 1.f},
         kWhite,
         [](eng::Transform& t, const Skin& s) {  // racing fairing with a windscreen
             S::Shape(t, Primitives::Box(), s.main, {0.f, 0.85f, 0.55f}, {0.42f, 0.36f, 0.14f},
                      {-20.f, 0.f, 0.f});
             S::Shape(t, Primitives::Box(), {0.55f, 0.8f, 1.f, 1.f}, {0.f, 1.12f, 0.52f},
                      {0.34f, 0.2f, 0.04f}, {-35.f, 0.f, 0.f});
         },
         0.88f},
        {"Bike/Blue",
         {0.2f, 0.45f, 0.95f, 1.f},
         kWhite,
         [](eng::Transform& t, const Skin&) {  // classic round headlamp
             S::Shape(t, Primitives::Sphere(), kMetal, {0.f, 0.95f, 0.62f}, vec3(0.26f));
             // Smaller than the lamp housing but set further forward: it reaches z 0.8 against
             // 0.75, so the light shows in front.
             S::Shape(t, Primitives::Sphere(), {1.f, 0.95f, 0.6f, 1.f}, {0.f, 0.95f, 0.72f},
                      vec3(0.16f));
         }},
        {"Bike/Lime",
         {0.5f, 0.9f, 0.2f, 1.f},
         kBlack,
         [](eng::Transform& t, const Skin& s) {  // dirt bike: high fender and number plate
             S::Shape(t, Primitives::Box(), s.main, {0.f, 0.9f, 0.7f}, {0.22f, 0.04f, 0.5f},
                      {10.f, 0.f, 0.f});
             S::Shape(t, Primitives::Box(), kWhite, {0.f, 1.02f, 0.5f}, {0.3f, 0.24f, 0.03f},
                      {-15.f, 0.f, 0.f});
             // Set 0.02 ahead of the white plate with the same tilt, so the dark mark is not
             // buried in it.
             S::Shape(t, Primitives::Box(), kBlack, {0.f, 1.02f, 0.52f}, {0.08f, 0.14f, 0.02f},
                      {-15.f, 0.f, 0.f});
         },
         0.82f},
        {"Bike/Gold",
         {0.95f, 0.75f, 0.2f, 1.f},
         {0.45f, 0.25f, 0.1f, 1.f},
         [](eng::Transform& t, const Skin& s) {  // chopper: tall backrest and high bars
             S::Shape(t, Primitives::Box(), s.trim, {0.f, 1.15f, -0.48f}, {0.26f, 0.5f, 0.05f},
                      {-10.f, 0.f, 0.f});
             // The uprights start at y 1.05, the height of the handlebar, and rise to 1.35.
             for (const float x : {-0.3f, 0.3f})
                 S::Shape(t, Primitives::Cylinder(), kMetal, {x, 1.2f, 0.45f},
                          {0.04f, 0.3f, 0.04f});
         },
         0.9f},
        {"Bike/Night",
         {0.35f, 0.15f, 0.55f, 1.f},
         kBlack,
         [](eng::Transform& t, const Skin& s) {  // cruiser: saddlebags and twin pipes
             for (const float x : {-0.24f, 0.24f}) {
                 S::Shape(t, Primitives::Box(), s.trim, {x, 0.72f, -0.42f}, {0.14f, 0.26f, 0.36f});
                 // x * 1.3 gives about 0.31, level with the outer face of the bags, and the pipes
                 // run lower than the bags.
                 S::Shape(t, Primitives::Cylinder(), kMetal, {x * 1.3f, 0.42f, -0.35f},
                          {0.07f, 0.9f, 0.07f}, {90.f, 0.f, 0.f});
             }
         }},
        {"Bike/Flame",
         {1.f, 0.5f, 0.1f, 1.f},
         {1.f, 0.9f, 0.2f, 1.f},
         [](eng::Transform& t, const Skin& s) {  // rocket: tail fin and nozzle
             S::Shape(t, Primitives::Box(), s.trim, {0.f, 1.12f, -0.5f}, {0.04f, 0.4f, 0.34f},
                      {-25.f, 0.f, 0.f});
             S::Shape(t, Primitives::Cone(), kGlow, {0.f, 0.75f, -0.7f}, {0.2f, 0.3f, 0.2f},
                      {-90.f, 0.f, 0.f});
         }},
    };
    return skins;
}

// The deck shared by the surf skins. Its top is at y 0.08, so decorations 0.01 thick are centred
// at 0.085 to rest on it.
void Board(eng::Transform& t, const Skin& s) {
    S::Shape(t, Primitives::Box(), s.main, {0.f, 0.04f, 0.f}, {0.6f, 0.08f, 2.f});
}

const std::vector<Skin>& SurfSkins() {
    static const std::vector<Skin> skins{
        {"Surf/Coral",
         {1.f, 0.45f, 0.4f, 1.f},
         kWhite,
         [](eng::Transform& t, const Skin& s) {  // round nose and twin stripes
             // A flattened sphere with the board's width and thickness, centred on its front end,
             // rounds off the square nose.
             S::Shape(t, Primitives::Sphere(), s.main, {0.f, 0.04f, 1.f}, {0.6f, 0.08f, 0.5f});
             for (const float x : {-0.12f, 0.12f})
                 S::Shape(t, Primitives::Box(), s.trim, {x, 0.085f, 0.f}, {0.06f, 0.01f, 1.9f});
         }},
        {"Surf/Wave",
         {0.1f, 0.6f, 0.9f, 1.f},
         kWhite,
         [](eng::Transform& t, const Skin& s) {  // centre stripe and a raised tail kick
             S::Shape(t, Primitives::Box(), s.trim, {0.f, 0.085f, 0.f}, {0.1f, 0.01f, 1.9f});
             S::Shape(t, Primitives::Box(), s.main, {0.f, 0.12f, -1.05f}, {0.6f, 0.08f, 0.3f},
                      {-25.f, 0.f, 0.f});
         }},
        {"Surf/Sand",
         {0.9f, 0.8f, 0.55f, 1.f},
         {0.5f, 0.3f, 0.15f, 1.f},
         [](eng::Transform& t, const Skin& s) {  // wooden rails and a wax pad
             // Each rail covers 0.28 to 0.34, straddling the board's edge at 0.3.
             for (const float x : {-0.31f, 0.31f})
                 S::Shape(t, Primitives::Box(), s.trim, {x, 0.05f, 0.f}, {0.06f, 0.1f, 2.f});
             S::Shape(t, Primitives::Box(), s.trim, {0.f, 0.085f, -0.55f}, {0.4f, 0.01f, 0.5f});
         }},
        {"Surf/Night",
         {0.15f, 0.15f, 0.35f, 1.f},
         {0.2f, 1.f, 0.95f, 1.f},
         [](eng::Transform& t, const Skin& s) {  // neon bands across the deck
             // At 0.62 wide against the board's 0.6, the bands show 0.01 past each edge.
             for (const float z : {-0.6f, 0.f, 0.6f})
                 S::Shape(t, Primitives::Box(), s.trim, {0.f, 0.085f, z}, {0.62f, 0.012f, 0.1f});
         }},
        {"Surf/Shark",
         {0.55f, 0.6f, 0.68f, 1.f},
         kWhite,
         [](eng::Transform& t, const Skin& s) {  // a dorsal fin and a pale belly
             // Centred on the board's underside, so only its lower half sticks out below.
             S::Shape(t, Primitives::Box(), s.trim, {0.f, 0.0f, 0.f}, {0.56f, 0.03f, 1.9f});
             // A square plate turned 45 degrees to stand on a corner. Its half diagonal is about
             // 0.35 and its centre is at 0.3, so the lower corner sinks into the board.
             S::Shape(t, Primitives::Box(), s.main, {0.f, 0.3f, -0.5f}, {0.07f, 0.5f, 0.5f},
                      {45.f, 0.f, 0.f});
         }},
        {"Surf/Jet",
         {0.9f, 0.15f, 0.2f, 1.f},
         kWhite,
         [](eng::Transform& t, const Skin& s) {  // twin pontoons along the sides
             for (const float x : {-0.36f, 0.36f})
                 S::Shape(t, Primitives::Capsule(), s.trim, {x, 0.1f, 0.f}, {0.2f, 0.9f, 0.2f},
                          {90.f, 0.f, 0.f});
         }},
    };
    return skins;
}

// Two sail panels with a little dihedral (swept back by `sweep` degrees) and the bar.
void Sails(eng::Transform& t, const Skin& s, float sweep) {
    // Each panel is 1.5 wide and centred 0.75 out, so the two meet in the middle. Multiplying the
    // angles by side mirrors the right panel onto the left.
    for (const float side : {-1.f, 1.f})
        S::Shape(t, Primitives::Box(), s.main, {side * 0.75f, 2.42f, -0.2f}, {1.5f, 0.03f, 1.2f},
                 {0.f, side * sweep, side * -8.f});
    S::Shape(t, Primitives::Cylinder(), kBlack, {0.f, 2.f, 0.1f}, {0.04f, 0.7f, 0.04f},
             {0.f, 0.f, 90.f});
}

// There is no shared frame for gliders as there is for bikes and boards: each skin draws its own
// wings and bar, mostly by calling Sails.
const std::vector<Skin>& GliderSkins() {
    static const std::vector<Skin> skins{
        {"Glider/Sky",
         {0.4f, 0.7f, 1.f, 1.f},
         kWhite,
         [](eng::Transform& t, const Skin& s) {  // upturned white winglets
             Sails(t, s, 0.f);
             for (const float side : {-1.f, 1.f})
                 S::Shape(t, Primitives::Box(), s.trim, {side * 1.5f, 2.7f, -0.2f},
                          {0.04f, 0.45f, 0.9f}, {0.f, 0.f, side * -15.f});
         }},
        {"Glider/Ember",
         {1.f, 0.4f, 0.2f, 1.f},
         {1.f, 0.85f, 0.2f, 1.f},
         [](eng::Transform& t, const Skin& s) {  // a tail with a tall fin
             Sails(t, s, 0.f);
             S::Shape(t, Primitives::Box(), s.trim, {0.f, 2.42f, -1.1f}, {0.06f, 0.06f, 0.9f});
             S::Shape(t, Primitives::Box(), s.main, {0.f, 2.7f, -1.45f}, {0.04f, 0.55f, 0.4f});
         }},
        {"Glider/Mint",
         {0.4f, 0.9f, 0.7f, 1.f},
         {0.1f, 0.5f, 0.4f, 1.f},
         [](eng::Transform& t, const Skin& s) {  // dark stripes and a white leading edge
             Sails(t, s, 0.f);
             for (const float side : {-1.f, 1.f}) {
                 for (const float x : {0.45f, 1.05f})
                     S::Shape(t, Primitives::Box(), s.trim, {side * x, 2.435f + x * 0.14f, -0.2f},
                              {0.16f, 0.035f, 1.22f}, {0.f, 0.f, side * -8.f});
                 S::Shape(t, Primitives::Box(), kWhite, {side * 0.75f, 2.43f, 0.42f},
                          {1.5f, 0.06f, 0.08f}, {0.f, 0.f, side * -8.f});
             }
         }},
        {"Glider/Storm",
         {0.35f, 0.35f, 0.45f, 1.f},
         {0.95f, 0.9f, 0.3f, 1.f},
         [](eng::Transform& t, const Skin& s) {  // biplane: a second wing on struts
             Sails(t, s, 0.f);
             // The upper wing is at 2.9; the struts below span about 2.46 to 2.9 and so reach up
             // to it from the lower sails.
             S::Shape(t, Primitives::Box(), s.main, {0.f, 2.9f, -0.1f}, {2.4f, 0.03f, 0.8f});
             for (const float x : {-0.9f, 0.9f})
                 S::Shape(t, Primitives::Box(), s.trim, {x, 2.68f, -0.1f}, {0.04f, 0.45f, 0.04f});
         }},
        {"Glider/Sun",
         {1.f, 0.85f, 0.25f, 1.f},
         {1.f, 0.45f, 0.1f, 1.f},
         [](eng::Transform& t, const Skin& s) {  // swept delta wing with a sun disc
             // The one skin that sweeps its sails; the others that call Sails pass 0.
             Sails(t, s, 28.f);
             S::Shape(t, Primitives::Cylinder(), s.trim, {0.f, 2.46f, -0.2f}, {0.8f, 0.04f, 0.8f});
         }},
        {"Glider/Bat",
         {0.18f, 0.1f, 0.25f, 1.f},
         {0.6f, 0.2f, 0.8f, 1.f},
         [](eng::Transform& t, const Skin& s) {  // scalloped bat wings with claws at the tips
             // Sails is not called here, so the bar is drawn again in the same place; the hand
             // targets of the glider rest on it.
             S::Shape(t, Primitives::Cylinder(), kBlack, {0.f, 2.f, 0.1f}, {0.04f, 0.7f, 0.04f},
                      {0.f, 0.f, 90.f});
             for (const float side : {-1.f, 1.f}) {
                 for (int i = 0; i < 3; ++i) {
                     // Gives 0.3, 0.8 and 1.3. Panels 0.55 wide at steps of 0.5 overlap slightly,
                     // and each is higher, further back and shorter than the last: depths 1.1,
                     // 0.85 and 0.6.
                     const float x = 0.3f + 0.5f * static_cast<float>(i);
                     S::Shape(t, Primitives::Box(), s.main,
                              {side * x, 2.42f + 0.07f * i, -0.1f - 0.12f * i},
                              {0.55f, 0.03f, 1.1f - 0.25f * i}, {0.f, side * 12.f, side * -8.f});
                 }
                 S::Shape(t, Primitives::Cone(), s.trim, {side * 1.6f, 2.6f, 0.2f},
                          {0.1f, 0.3f, 0.1f}, {0.f, 0.f, side * -60.f});
             }
         }},
    };
    return skins;
}

// "Bike/Red" is the template "Prefabs/Bike/BodyRed" with the icon "Sprites/Skins/BikeRed".
std::string ModelName(const Skin& skin) {
    // Skin names need a slash: the insert position is worked out from it, and in IconName erase
    // throws when there is none.
    std::string name = skin.name;
    return "Prefabs/" + name.insert(name.find('/') + 1, "Body");
}
std::string IconName(const Skin& skin) {
    std::string name = skin.name;
    return "Sprites/Skins/" + name.erase(name.find('/'), 1);
}

void RegisterSkins() {
    for (const Skin& skin : BikeSkins())
        RegisterPart(ModelName(skin), [skin](eng::Transform& t) {
            BikeFrame(t, skin);
            skin.part(t, skin);
            // Bikes alone carry this component, on the body part itself, so the seat position
            // changes along with the skin: 0.88 high for red, 0.82 for lime.
            t.gameObject().AddComponent<bikeBody>()->bodyIKlocalPosition = {0.f, skin.seatHeight,
                                                                            -0.15f};
        });
    for (const Skin& skin : SurfSkins())
        RegisterPart(ModelName(skin), [skin](eng::Transform& t) {
            Board(t, skin);
            skin.part(t, skin);
        });
    for (const Skin& skin : GliderSkins())
        RegisterPart(ModelName(skin), [skin](eng::Transform& t) { skin.part(t, skin); });
}

// Each skin's icon ("Sprites/Skins/BikeRed") is its own model on the first upgrade, seen as
// the mode buttons see the vehicle.
void RegisterSkinIcons() {
    struct Vehicle {
        // A reference is enough, as the lists are statics that outlive this function.
        const std::vector<Skin>& skins;
        const char* upgrade;
        vec3 view;
    };
    for (const Vehicle& v : {Vehicle{BikeSkins(), "Prefabs/Bike/Wheels1", {1.f, -0.35f, 0.3f}},
                             Vehicle{SurfSkins(), "Prefabs/Surf/Fins1", {0.7f, -1.f, 0.6f}},
                             Vehicle{GliderSkins(), "Prefabs/Glider/Wings1", {0.4f, -0.85f, 0.8f}}})
        for (const Skin& skin : v.skins) {
            eng::SpriteCatalog::Register(
                IconName(skin),
                [model = ModelName(skin), upgrade = std::string(v.upgrade), view = v.view] {
                    return modelIcon::Render({upgrade, model}, view);
                });
        }
}
}  // namespace

void vehicleTemplates::Register() {
    // The parts go first, then the vehicles that instantiate them by name. The builders look the
    // names up only when they run, so what matters is that this whole function has finished before
    // a vehicle is made.
    RegisterUpgrades();
    RegisterSkins();
    RegisterSkinIcons();
    eng::Templates::Register(kBike, BuildBike);
    eng::Templates::Register(kSurf, BuildSurf);
    eng::Templates::Register(kGlider, BuildGlider);
}

}  // namespace kestrel
