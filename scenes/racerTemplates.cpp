/*
 * Registers the templates of the racers and the character models, and an icon for each character.
 * A racer is put together by BuildRacer: a kinematic path object with its colliders, and below it
 * the racer object, linked to the path object's movement through a field. LoadModes fills the
 * racer's mode table before its starting state is taken from there. Bots then get a model from
 * BuildCharacter, the function that also serves the character templates.
 */
#include "scenes/racerTemplates.h"

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "engine/rig/FullBodyIK.h"
#include "engine/rig/HumanoidRig.h"
#include "engine/rig/Ragdoll.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/WorldText.h"
#include "game/physicsLayers.h"
#include "racers/bikeHeroStateSO.h"
#include "racers/gliderHeroStateSO.h"
#include "racers/hero.h"
#include "racers/heroAnim.h"
#include "racers/heroClips.h"
#include "racers/heroModel.h"
#include "racers/movementContainer.h"
#include "racers/runHeroStateSO.h"
#include "racers/surfHeroStateSO.h"
#include "racers/swimHeroStateSO.h"
#include "scenes/effectTemplates.h"
#include "scenes/hudTemplate.h"
#include "scenes/lowPolyShapes.h"
#include "scenes/modelIcon.h"

namespace kestrel {

namespace {
using Mode = gameplayManager::HeroLevelState;

// A fresh copy of mode asset file `name` for one racer: an asset keeps the racer and vehicle
// it serves. Null (with the loader's warning) when the file is missing.
template <class T>
std::shared_ptr<T> FreshCopy(std::string_view name) {
    // This runs T's copy constructor, so a member that is a shared pointer still points to the
    // same object in each copy.
    auto shared = eng::Assets::Load<T>(name);
    return shared ? std::make_shared<T>(*shared) : nullptr;
}

// Name labels: em size on screen between these fractions of its height.
constexpr float kNameMinSize = 0.016f;
constexpr float kNameMaxSize = 0.032f;
// The unlock page shows a character's icon large.
constexpr int kCharacterIconPixels = 320;

// The position in this list matters as well as the name: it selects the look preset, and
// BuildRacer picks the bots' models by number. New names belong at the end, and the array size has
// to grow with them.
constexpr std::array<const char*, 6> kCharacters = {"Kestrel", "Juno", "Rook",
                                                    "Vega",    "Moss", "Pip"};

eng::GameObject* Child(eng::Transform& parent, const std::string& name, int layer = 0) {
    eng::GameObject* go = eng::GameObject::Create(name, &parent);
    go->SetLayer(layer);
    return go;
}

// The object is returned inactive, so shapes added to it afterwards stay hidden until something
// activates it.
eng::GameObject* Effect(eng::Transform& parent, const char* name) {
    eng::GameObject* go = Child(parent, name);
    go->SetActive(false);
    return go;
}

// The player's characters land on the multiplier blocks, which count them; a bot's model
// lands there too but must not raise the player's multiplier.
eng::GameObject* BuildCharacter(eng::Transform* parent, int index, bool countedByBlocks) {
    eng::HumanoidRig* rig =
        eng::HumanoidRig::Build(std::string(kCharacters[index]), parent,
                                eng::RigLook::Preset(index), heroClips::Controller());
    eng::GameObject& model = rig->gameObject();
    // heroModel collects the links into the rig, so code that holds only the model can reach the
    // animator, the IK, two bones and the ragdoll's root body. BuildRacer fetches it from the
    // finished model with GetComponent.
    auto* links = model.AddComponent<heroModel>();
    links->myAnim = rig->animator();
    links->myIK = rig->ik();
    links->pelvisTr = rig->bone(eng::HumanoidBone::Pelvis);
    links->rightHand = rig->bone(eng::HumanoidBone::RightHand);
    links->rootRigi = rig->ragdoll()->rootBody();
    rig->ragdoll()->SetLayer(countedByBlocks ? physicsLayers::kCubeCounter
                                             : physicsLayers::kBotRagdoll);
    model.AddComponent<heroAnim>();
    return &model;
}

// What sets the three racers apart. The bot flag selects the mode files and decides whether a
// model is built in; the boss flag selects which model and adds the backpack. The name serves two
// objects: "Bot" gives a root "Bot Path" with a child "Bot".
struct RacerKind {
    const char* name;
    bool bot;
    bool boss;
    hero::SwitchType switchType;
};

eng::GameObject* BuildRacer(eng::Transform* parent, const RacerKind& kind) {
    eng::GameObject* root = eng::GameObject::Create(std::string(kind.name) + " Path", parent);
    eng::Transform& t = root->transform();
    auto* body = root->AddComponent<eng::RigidBody>();
    // Kinematic, so forces and gravity don't move the body; its position has to be set by code.
    body->SetKinematic(true);

    eng::GameObject* colliderObject = Child(t, "Collider");
    auto* capsule = colliderObject->AddComponent<eng::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0.f, 0.9f, 0.f});

    auto* sensor = Child(t, "Ground Sensor", physicsLayers::kGroundSensor)
                       ->AddComponent<eng::SphereCollider>();
    sensor->SetRadius(0.3f);
    // The centre is as high as the radius, so the sphere's lowest point is at 0.3 - 0.3 = 0, level
    // with the path object's origin.
    sensor->SetCenter({0.f, 0.3f, 0.f});
    sensor->SetTrigger(true);

    auto* movement = root->AddComponent<movementContainer>();
    movement->myCollider = capsule;
    movement->minForwardJumpForce = 6.f;
    movement->maxForwardJumpForce = 16.f;
    movement->minUpJumpForce = 5.f;
    movement->maxUpJumpForce = 10.f;
    movement->minDisconnectDelayTime = 0.3f;
    movement->maxDisconnectDelayTime = 0.8f;

    eng::GameObject* racerObject = Child(t, kind.name);
    auto* racer = racerObject->AddComponent<hero>();
    eng::Transform& r = racerObject->transform();
    // Like the ground sensor this is a trigger: it reports overlaps but pushes nothing. The
    // capsule on the path object's "Collider" child is the one not made a trigger.
    auto* bodyCollider =
        Child(r, "Body", physicsLayers::kRacerBody)->AddComponent<eng::CapsuleCollider>();
    bodyCollider->SetRadius(0.45f);
    bodyCollider->SetCenter({0.f, 0.9f, 0.f});
    bodyCollider->SetTrigger(true);
    eng::GameObject* label = Child(r, "Name Label");
    racer->myNameText = label->AddComponent<eng::WorldText>();
    racer->myNameText->SetFontSize(0.35f);
    racer->myNameText->SetBold(true);
    racer->myNameText->SetOutline({0.f, 0.f, 0.f, 0.8f}, 0.03f);
    racer->myNameText->offset = {0.f, 2.3f, 0.f};
    // Readable wherever the racer is: on screen, below the HUD, never a giant near the lens.
    racer->myNameText->keepOnScreen = true;
    racer->myNameText->topMargin = hudTemplate::kLabelTop;
    racer->myNameText->minScreenSize = kNameMinSize;
    racer->myNameText->maxScreenSize = kNameMaxSize;
    racer->rippleParticleObject = Effect(r, "Ripple");
    lowPolyShapes::Ripple(*racer->rippleParticleObject);
    racer->smokeParticleObject = Effect(r, "Smoke");
    lowPolyShapes::Steady(*racer->smokeParticleObject, {0.35f, 0.33f, 0.32f, 0.8f},
                          {0.2f, 0.2f, 0.2f, 0.f}, 25.f, 1.5f, 0.6f, false);
    racer->fireParticleObject = Effect(r, "Fire");
    lowPolyShapes::Steady(*racer->fireParticleObject, {1.f, 0.85f, 0.3f, 1.f},
                          {1.f, 0.25f, 0.05f, 0.f}, 45.f, 2.5f, 0.5f, true);
    // For the player and an ordinary bot ranecObj is left untouched here, so code that uses it has
    // to allow for a racer without a backpack.
    if (kind.boss) {
        racer->ranecObj = Effect(r, "Backpack");
        lowPolyShapes::Shape(racer->ranecObj->transform(), eng::Primitives::Box(),
                             {0.45f, 0.3f, 0.15f, 1.f}, {0.f, 1.25f, -0.25f}, {0.4f, 0.5f, 0.2f});
    }
    racer->imbot = kind.bot;
    racer->imBoss = kind.boss;
    racer->mySwitchType = kind.switchType;
    racer->bounceTime = 0.4f;
    racer->bounceScale = 1.25f;
    racer->moveStateDelay = 0.3f;
    racer->fxPrefab = effectTemplates::kSwitch;
    racer->moneyParticlePrefab = effectTemplates::kCoin;
    // The movement sits on the parent object and not beside the racer component, so the racer
    // needs this link to read its distance along the path.
    racer->_movementContainer = movement;
    // This has to come before the next line, so that the run record taken there already holds its
    // asset.
    racerTemplates::LoadModes(*racer, kind.bot ? "bot" : "player");
    racer->myHeroState = racer->StateRecord(Mode::run);
    // A player racer leaves this function without a model; until one is attached, code must not
    // count on _heroModel. The indices refer to kCharacters: "Rook" for the boss, "Juno" for the
    // other bot.
    if (kind.bot)
        racer->_heroModel = BuildCharacter(&r, kind.boss ? 2 : 1, false)->GetComponent<heroModel>();
    return root;
}
}  // namespace

// Each slot's index is the number of its mode, and the record in it repeats that mode, so the two
// must agree. For the set "bot", the bike slot gets a copy of "modes/botBike"; the plane slot is
// the one whose file is named differently, "modes/botGlider". When a file is missing, its slot
// keeps the mode but has a null asset. A second call replaces all five records with new copies.
void racerTemplates::LoadModes(hero& racer, std::string_view set) {
    const std::string prefix = "modes/" + std::string(set);
    racer.allStates[static_cast<size_t>(Mode::bike)] = {
        Mode::bike, FreshCopy<bikeHeroStateSO>(prefix + "Bike")};
    racer.allStates[static_cast<size_t>(Mode::surf)] = {
        Mode::surf, FreshCopy<surfHeroStateSO>(prefix + "Surf")};
    racer.allStates[static_cast<size_t>(Mode::plane)] = {
        Mode::plane, FreshCopy<gliderHeroStateSO>(prefix + "Glider")};
    racer.allStates[static_cast<size_t>(Mode::run)] = {Mode::run,
                                                       FreshCopy<runHeroStateSO>(prefix + "Run")};
    racer.allStates[static_cast<size_t>(Mode::swim)] = {
        Mode::swim, FreshCopy<swimHeroStateSO>(prefix + "Swim")};
}

void racerTemplates::Register() {
    for (int i = 0; i < static_cast<int>(kCharacters.size()); ++i) {
        const std::string model = std::string("Prefabs/Characters/") + kCharacters[i];
        // The functions registered here outlive the loop, so they capture the index and the name
        // by value; references would dangle once the loop variables are gone.
        eng::Templates::Register(
            model, [i](eng::Transform* parent) { return BuildCharacter(parent, i, true); });
        // Seen from the front, a little from above and the side.
        eng::SpriteCatalog::Register(std::string("Sprites/Characters/") + kCharacters[i], [model] {
            // The icon refers to the model by template name, so it is drawn from the template
            // registered just above.
            return modelIcon::Render({model}, {-0.35f, -0.2f, -1.f}, kCharacterIconPixels);
        });
    }
    eng::Templates::Register(kPlayer, [](eng::Transform* parent) {
        return BuildRacer(parent, {"Player", false, false, hero::SwitchType::bounce});
    });
    eng::Templates::Register(kBot, [](eng::Transform* parent) {
        return BuildRacer(parent, {"Bot", true, false, hero::SwitchType::flipForw});
    });
    // The boss counts as a bot too, so it loads the bot mode files and comes with its model.
    eng::Templates::Register(kBoss, [](eng::Transform* parent) {
        return BuildRacer(parent, {"Boss", true, true, hero::SwitchType::flipBack});
    });
}

}  // namespace kestrel
