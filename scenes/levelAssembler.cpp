/*
 * Turns a parsed level file into a running scene and registers one such scene per progression
 * entry. A registered scene does nothing until it is loaded; then the file is read, and either the
 * level is assembled or the game goes back to the start-up scene. Assembly passes one shared
 * record from step to step: the course comes first, the managers and UI next, then the racers,
 * then the camera that follows the player, then triggers, props and finish area. Later steps use
 * pointers that earlier ones stored, so the order matters.
 */
#include "scenes/levelAssembler.h"

#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scenes.h"
#include "engine/path/CoursePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/rig/HumanoidRig.h"
#include "engine/rig/Ragdoll.h"
#include "engine/ui/WorldText.h"
#include "game/finishCubeTriggers.h"
#include "game/finishObj.h"
#include "game/gameManager.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelManager.h"
#include "game/levelProgressionSO.h"
#include "game/levelTrigger.h"
#include "game/loading.h"
#include "game/myDataFunc.h"
#include "game/physicsLayers.h"
#include "game/playerManager.h"
#include "game/preFinishTrigger.h"
#include "game/unfinishedRaceRule.h"
#include "racers/hero.h"
#include "racers/heroBot.h"
#include "racers/heroModel.h"
#include "racers/movementContainer.h"
#include "scenes/courseScenery.h"
#include "scenes/levelPages.h"
#include "scenes/loadingScene.h"
#include "scenes/racerTemplates.h"
#include "scenes/sceneCatalog.h"
#include "scenes/tutorialHintTemplate.h"
#include "scenes/vehicleTemplates.h"
#include "services/hapticManager.h"
#include "services/soundManager.h"
#include "ui/buttonsPanelUI.h"
#include "ui/uiManager.h"
#include "vehicles/camParent.h"
#include "vehicles/coinPfb.h"
#include "vehicles/forceSphere.h"
#include "vehicles/rockTrigger.h"
#include "vehicles/speedTrigger.h"

namespace kestrel {

namespace {

// Scene names registered as levels, so registering them again is no clash with themselves.
std::set<std::string>& LevelNames() {
    // A function-local static keeps one set for the whole run, so a later registration pass still
    // sees the names an earlier pass added.
    static std::set<std::string> names;
    return names;
}

using Env = gameplayManager::EnvLevelState;
using eng::Material;
using eng::Primitives;

// Course triggers reach from below the road to above the gliders' highest flight.
// A finish block's multiplier sign is never taller on screen than this fraction of it.
constexpr float kSignMaxSize = 0.09f;
constexpr float kTriggerHeight = 40.f;
constexpr float kTriggerDepth = 1.f;
// A course trigger's centre is lifted by half its height minus this: 40 / 2 - 4 = 16 m, so the
// volume spans from 4 m below the road to 36 m above it.
constexpr float kTriggerBelow = 4.f;
// Height of a multiplier cube's volume above the finish floor.
constexpr float kCubeHeight = 0.8f;
// Metres of finish floor past the last cube.
constexpr float kRunOut = 8.f;

constexpr float kFieldOfView = 60.f;
// The win confetti, above and ahead of the camera rig: gold turning to a fading blue.
constexpr glm::vec3 kWinParticlesAt{0.f, 6.f, 8.f};
constexpr glm::vec4 kConfettiGold{1.f, 0.85f, 0.2f, 1.f};
constexpr glm::vec4 kConfettiFade{0.3f, 0.6f, 1.f, 0.f};

// Course props. Speed zones: chevrons across most of the road, a little above it.
constexpr glm::vec4 kChevronCyan{0.25f, 0.9f, 1.f, 1.f};
constexpr int kChevrons = 3;
// Metres along the course between chevrons; with three of them the last lies 2.4 m past the zone's
// trigger.
constexpr float kChevronStep = 1.2f;
constexpr float kChevronWidthShare = 0.8f;
constexpr float kChevronThickness = 0.03f;
constexpr float kChevronDepth = 0.4f;
// Height of the chevron's centre, not its underside: at 0.03 m thick it reaches from 0.005 m below
// the road to 0.025 m above, so its top face is clear of the road surface.
constexpr float kChevronLift = 0.01f;
// Rock warnings: an orange sign on a white post beside each edge, standing on the land.
constexpr glm::vec4 kWarningOrange{1.f, 0.62f, 0.1f, 1.f};
constexpr glm::vec4 kPostWhite{0.9f, 0.9f, 0.88f, 1.f};
constexpr float kSignOut = 1.f;
constexpr glm::vec3 kSignPost{0.15f, 2.f, 0.15f};
constexpr float kSignHeight = 2.3f;
constexpr glm::vec3 kSignSize{0.9f, 0.8f, 0.2f};
// Rocks: grey boulders whose small sphere is what a racer hits.
constexpr glm::vec4 kRockGrey{0.56f, 0.53f, 0.5f, 1.f};
constexpr float kRockLift = 0.6f;
constexpr glm::vec3 kRockSize{2.4f, 1.8f, 2.f};
constexpr float kRockRadius = 0.5f;
// Coins: gold discs at a rider's height, picked up a little before they are touched.
constexpr glm::vec4 kCoinGold{1.f, 0.8f, 0.15f, 1.f};
constexpr float kCoinHeight = 1.2f;
constexpr glm::vec3 kCoinSize{0.9f, 0.12f, 0.9f};
constexpr float kCoinReach = 0.9f;

// The finish area: a pale floor, a blue wall past its end, and tiles
// under the cubes shading from cyan to pink along it.
constexpr glm::vec4 kFinishFloorWhite{0.9f, 0.9f, 0.95f, 1.f};
constexpr float kFinishFloorThickness = 0.5f;
constexpr glm::vec4 kFinishWallBlue{0.2f, 0.45f, 0.95f, 1.f};
constexpr float kFinishWallHeight = 6.f;
constexpr float kFinishWallThickness = 0.6f;
constexpr float kTileThickness = 0.06f;
// Also a centre height: a 0.06 m tile spans -0.01 to 0.05 m around the floor's top, which keeps
// the two top faces from coinciding and flickering.
constexpr float kTileLift = 0.02f;
// Share of a cube's length that its tile covers; for 5 m cubes the tile is 4.8 m long, leaving a
// 0.2 m strip of floor between neighbours.
constexpr float kTileShare = 0.96f;
// A tile's colour at `hue` 0 to 1 along the area.
glm::vec4 TileColor(float hue) { return {0.3f + 0.7f * hue, 0.85f - 0.5f * hue, 1.f - hue, 1.f}; }
// A cube's sign: above it, toward its far end, bold with a dark outline.
constexpr float kSignAbove = 2.5f;
// A fraction of the cube's length, not metres: on a 5 m cube the sign stands 1.5 m past the
// centre.
constexpr float kSignAlong = 0.3f;
constexpr float kSignFontSize = 1.6f;
constexpr glm::vec4 kSignOutline{0.1f, 0.1f, 0.2f, 1.f};
constexpr float kSignOutlineWidth = 0.2f;
// The block stacks beside the finish line: unit blocks, a little apart.
constexpr glm::vec4 kBlockCoral{1.f, 0.45f, 0.35f, 1.f};
constexpr float kBlockOut = 1.2f;
// Centre-to-centre distance of the unit blocks, both upward and along the road, leaving 0.02 m
// between them so that their colliders do not start in contact.
constexpr float kBlockPitch = 1.02f;
constexpr float kBlockLift = 0.5f;
// The force sphere reaches past the stacks.
constexpr float kForceSphereReach = 4.f;
constexpr float kForceSphereHeight = 1.f;
// Fireworks either side of the finish line, pink on the left, blue on the right.
constexpr float kFireworksOut = 1.f;
constexpr float kFireworksHeight = 0.5f;
constexpr glm::vec4 kFireworksLeft{1.f, 0.3f, 0.4f, 1.f};
constexpr glm::vec4 kFireworksRight{0.3f, 0.8f, 1.f, 1.f};
constexpr float kFireworksLifetime = 1.4f;

// What the build steps hand on to each other. The level is held by reference, so it must outlive
// the assembly, and the raw pointers stay null until their step has run: the course is set by
// Assemble, the game, manager and ui by Managers, the player by Racers. Objects that live on in
// the scene must copy what they need rather than keep a pointer to this record.
struct assembly {
    const levelFile& level;
    std::shared_ptr<const levelSettingSO> look;
    eng::CoursePath* course = nullptr;
    gameManager* game = nullptr;
    levelManager* manager = nullptr;
    uiManager* ui = nullptr;
    hero* player = nullptr;
};

// No rotation: glm's quaternion constructor takes w first.
const glm::quat kUpright(1.f, 0.f, 0.f, 0.f);

// A trigger volume across the course at a distance along it.
eng::GameObject* CourseTrigger(const eng::CoursePath& course, const std::string& name, float at,
                               glm::vec3 size = {courseScenery::kCourseWidth + 4.f, kTriggerHeight,
                                                 kTriggerDepth},
                               float lane = 0.f) {
    // The offset is turned with the course, so on a slope or bend the volume leans with the road,
    // and a lane offset stays sideways to the direction of travel.
    const glm::quat turn = course.RotationAtDistance(at);
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetPositionAndRotation(
        course.PointAtDistance(at) + turn * glm::vec3(lane, size.y / 2 - kTriggerBelow, 0.f), turn);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return go;
}

// The settings in which the fountains differ. Callers fill it with designated initialisers, so
// these fields must stay in this order.
struct fountain {
    float rate;
    float speed;
    float cone;
    float gravity;
    glm::vec4 color;
};

// A looping particle effect shooting up from its object.
eng::ParticleSystem* Fountain(eng::GameObject& at, const fountain& f) {
    auto* particles = at.AddComponent<eng::ParticleSystem>();
    particles->looping = true;
    particles->emissionRate = f.rate;
    particles->startSpeed = f.speed;
    particles->coneAngle = f.cone;
    particles->gravity = f.gravity;
    particles->startColor = f.color;
    particles->ReserveParticles();  // first played at the finish, in the middle of a frame
    // Returned so that a caller can set what the record leaves out, such as the confetti's end
    // colour or the fireworks' lifetime.
    return particles;
}

// Creates the manager objects and chains their start-up through callbacks instead of calling them
// here: the data component's list leads to the profile's SetValues, and the profile's own list
// leads to the start values of the game, the UI and the level manager. Each callback holds an
// eng::Ref and tests it first, so it does nothing if its target is gone.
void Managers(assembly& a) {
    eng::GameObject* root = eng::GameObject::Create("Managers");
    root->AddComponent<gameplayManager>();
    a.game = root->AddComponent<gameManager>();
    a.game->myTimeScale = a.level.myTimeScale;
    a.manager = root->AddComponent<levelManager>();
    a.manager->_gameplaySettingsSo = eng::Assets::Load<gameplaySettingsSO>("GameplaySettings");
    // GroundRecord uses the kind's numeric value as an index into this list, so the kinds must be
    // added in the order of their enum values. A new kind needs its entry here as well.
    for (Env kind : {Env::road, Env::water, Env::lava, Env::hole})
        a.manager->allLevelStates.push_back({kind, nullptr});
    root->AddComponent<unfinishedRaceRule>();
    eng::GameObject::Create("Haptics")->AddComponent<hapticManager>();
    eng::GameObject::Create("Sound")->AddComponent<soundManager>();
    auto* profile = root->AddComponent<playerManager>();
    auto* data = root->AddComponent<myDataFunc>();
    data->defaultData = sceneCatalog::kNewPlayerProfile;
    data->StartIntitialization.push_back([profile = eng::Ref<playerManager>(profile)] {
        if (profile) profile->SetValues();
    });
    // The callbacks below copy this pointer when they are created, so the pages must be built
    // before them.
    a.ui = levelPages::Build();
    profile->StartIntits.push_back({[game = eng::Ref<gameManager>(a.game)] {
                                        if (game) game->SetStartValues();
                                    },
                                    [ui = eng::Ref<uiManager>(a.ui)] {
                                        if (ui) ui->SetStartValues();
                                    },
                                    [manager = eng::Ref<levelManager>(a.manager)] {
                                        if (manager) manager->SetValues();
                                    }});
}

// Looks a ground kind up by position in the list that Managers filled. The result refers into that
// vector, so it must not be kept across a change of the list's size.
const levelState& GroundRecord(const assembly& a, Env kind) {
    return a.manager->allLevelStates[static_cast<size_t>(kind)];
}

// A racer from its template at the start of its lane, knowing its ground from the start.
hero* Racer(assembly& a, const char* templateName, float lane, const std::string& laneName) {
    // A racer in lane 0 rides the course itself; another lane gets its own parallel copy, named
    // after the racer. The start pose is read from whichever path was chosen, so the racer begins
    // exactly on the line it will follow.
    eng::CoursePath* path = a.course;
    if (lane != 0.f) path = a.course->CreateOffsetCopy(lane, laneName);
    eng::GameObject* root = eng::Templates::Instantiate(templateName);
    root->transform().SetPositionAndRotation(path->PointAtDistance(0.f),
                                             path->RotationAtDistance(0.f));
    // The hero may sit below the template's root. It and its movement container are used without a
    // check, so each racer template must contain both.
    auto* racer = root->GetComponentInChildren<hero>();
    racer->myPath = path;
    // Introduced before the start, so the start line's ground trigger reaches the racer.
    racer->_movementContainer->_hero = racer;
    // The first ground in the file is taken as the one under the start line, so a level needs at
    // least one ground.
    const levelFile::ground& first = a.level.grounds.front();
    racer->myLevelState = GroundRecord(a, first.kind);
    racer->waterHeight = first.waterHeight;
    return racer;
}

// Dresses a bot in another character of the settings' list.
void Dress(hero& bot, int characterRow, const gameplaySettingsSO* settings) {
    // Without settings, or with a row past the end of the list, the bot keeps its template's
    // model: with five characters, rows 0 to 4 dress it and row 5 leaves it as it is.
    if (!settings || characterRow >= static_cast<int>(settings->characterProgression.size()))
        return;
    heroModel* links = eng::Templates::InstantiateWith<heroModel>(
        settings->characterProgression[characterRow].characterPrefab);
    // A prefab that yields no model also leaves the bot as it was; the old model is removed
    // further down, once the new one is known to exist.
    if (!links) return;
    eng::GameObject* model = &links->gameObject();
    // The character templates are the player's, whose ragdoll the blocks count.
    if (auto* rig = model->GetComponent<eng::HumanoidRig>())
        rig->ragdoll()->SetLayer(physicsLayers::kBotRagdoll);
    if (bot._heroModel) {
        // Switched off as well as destroyed, so the old model is out of play at once, whenever the
        // destruction takes effect.
        bot._heroModel->gameObject().SetActive(false);
        eng::Destroy(&bot._heroModel->gameObject());
    }
    // Position, rotation and scale are all overwritten after the parenting, so nothing remains of
    // the pose the model was instantiated with. The scale is the character's own, since characters
    // may differ in it.
    model->transform().SetParent(&bot.transform(), true);
    model->transform().SetLocalPosition(glm::vec3(0.f));
    model->transform().SetLocalRotation(kUpright);
    model->transform().SetLocalScale(links->myScale);
    bot._heroModel = links;
}

// Puts the player and then the bots at the start. The player is recorded for the camera step and
// given to the game manager. Each bot gets its lane, its look and a heroBot with its timing from
// the file.
void Racers(assembly& a) {
    a.player = Racer(a, racerTemplates::kPlayer, a.level.playerLane, "Player Lane");
    a.game->_hero = a.player;
    for (const levelFile::bot& b : a.level.bots) {
        // Bot numbers count from zero in the file but from one in the lane names: number 0 rides
        // "Bot Lane 1".
        hero* bot = Racer(a, b.boss ? racerTemplates::kBoss : racerTemplates::kBot, b.lane,
                          "Bot Lane " + std::to_string(b.number + 1));
        // A plain cast, as for the bot number below: the file's numbers must match the enum's
        // values, and reordering the enum would change what existing levels mean.
        bot->mySwitchType = static_cast<hero::SwitchType>(b.switchType);
        Dress(*bot, b.model, a.manager->_gameplaySettingsSo.get());
        // Added to the object that carries the hero component, which need not be the template's
        // root.
        auto* driver = bot->gameObject().AddComponent<heroBot>();
        driver->myBotNumber = static_cast<heroBot::BotNumber>(b.number);
        driver->startMinDel = b.startMinDel;
        driver->startMaxDel = b.startMaxDel;
        driver->reactMinDel = b.reactMinDel;
        driver->reactMaxDel = b.reactMaxDel;
        driver->flyTime = b.flyTime;
        driver->speedFactor = b.speedFactor;
    }
}

// Builds a rig with the camera and the win confetti as its children, so the confetti moves along
// with the view. It reads the player, so Racers must have run, and it reads the level's setting
// without a check.
void Camera(assembly& a) {
    const levelFile::cameraPoses& c = a.level.camera;
    eng::GameObject* rig = eng::GameObject::Create("Cam Parent");
    eng::GameObject* cam = eng::GameObject::Create("Main Camera", &rig->transform());
    auto* view = cam->AddComponent<eng::Camera>();
    view->fieldOfView = kFieldOfView;
    view->skyTop = a.look->skyTop;
    view->skyHorizon = a.look->skyHorizon;
    view->skyBottom = a.look->skyBottom;
    eng::GameObject* win = eng::GameObject::Create("Win Particles", &rig->transform());
    win->transform().SetLocalPosition(kWinParticlesAt);
    // The turn of -90 degrees about x points the object's local z axis straight up.
    win->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    Fountain(*win,
             {.rate = 60.f, .speed = 7.f, .cone = 60.f, .gravity = 0.6f, .color = kConfettiGold})
        ->endColor = kConfettiFade;
    // Starts inactive; the follower below receives the object and with it the means to switch it
    // on.
    win->SetActive(false);

    auto* follow = rig->AddComponent<camParent>();
    follow->followObject = &a.player->gameObject();
    follow->camObj = cam;
    follow->particleWin = win;
    follow->rotationFollow = c.rotationFollow;
    follow->starCamPos = c.start.position;
    follow->startCamEul = c.start.euler;
    follow->startParentEul = c.startParentEul;
    follow->moveCamPos = c.move.position;
    follow->moveCamEul = c.move.euler;
    follow->closeCamPos = c.close.position;
    follow->closeCamEul = c.close.euler;
    follow->farCamPos = c.far.position;
    follow->farCamEul = c.far.euler;
    follow->finCamRunPos = c.finalRun.position;
    follow->finCamRunEul = c.finalRun.euler;
    follow->finCamBikeJumpPos = c.finalJump.position;
    follow->finCamBikeJumpEul = c.finalJump.euler;
    // The start page holds its pose: the race start moves the camera on, and the speed
    // pose takes over from there.
    follow->tarP = c.start.position;
    follow->tarE = c.start.euler;
    a.game->_camParent = follow;
}

// Lays three kinds of line across the course: one where each ground begins, one before the finish
// and one at the finish. The grounds and the finish share a component, and the finish is told
// apart by its flag.
void CourseLineTriggers(const assembly& a) {
    for (size_t i = 0; i < a.level.grounds.size(); ++i) {
        const levelFile::ground& g = a.level.grounds[i];
        auto* trigger = CourseTrigger(*a.course, "Ground Trigger " + std::to_string(i), g.start)
                            ->AddComponent<levelTrigger>();
        trigger->myLevState = g.kind;
        // Each ground carries its own water height, so two stretches of water on one course can
        // lie at different levels.
        trigger->myYBorder = g.waterHeight;
    }
    // Takes the mode buttons away from the player shortly before the line.
    CourseTrigger(*a.course, "Pre Finish", a.level.preFinish)->AddComponent<preFinishTrigger>();
    auto* line =
        CourseTrigger(*a.course, "Finish Line", a.level.finish)->AddComponent<levelTrigger>();
    line->finishTrigger = true;
}

// Places the course props by distance along the course, and by lane for rocks and coins. The
// materials are created once, before the loops, so that props of a kind share one instead of each
// making its own.
void Props(const assembly& a) {
    const auto gold = Material::Lit(kCoinGold);
    const auto warning = Material::Lit(kWarningOrange);
    const auto post = Material::Lit(kPostWhite);
    const auto stone = Material::Lit(kRockGrey);
    const auto chevron = Material::Lit(kChevronCyan);
    const eng::CoursePath& course = *a.course;
    for (const levelFile::speedZone& z : a.level.speedZones) {
        auto* zone = CourseTrigger(course, "Speed Zone", z.at)->AddComponent<speedTrigger>();
        zone->targetSpeedinTrigger = z.targetSpeed;
        zone->accelerationInTrigger = z.acceleration;
        zone->deadTimeInTrigger = z.deadTime;
        zone->speedToChangeSpeedInTrigger = z.speedChangeTime;
        // Each chevron asks the course for its own point and rotation, so the row follows a bend.
        // The trigger is a single 1 m deep volume centred on the first chevron; the others are
        // there to be seen and do not lengthen the zone.
        for (int i = 0; i < kChevrons; ++i) {
            const float at = z.at + static_cast<float>(i) * kChevronStep;
            courseScenery::Shape("Speed Arrow", Primitives::Box(), chevron,
                                 course.PointAtDistance(at) + glm::vec3(0.f, kChevronLift, 0.f),
                                 {courseScenery::kCourseWidth * kChevronWidthShare,
                                  kChevronThickness, kChevronDepth},
                                 course.RotationAtDistance(at));
        }
    }
    for (const levelFile::mark& w : a.level.rockWarnings) {
        // Warnings and rocks are separate lists with nothing tying them together, so a level file
        // has to place each warning far enough ahead of its rock.
        CourseTrigger(course, "Rock Warning", w.at)->AddComponent<rockTrigger>();
        const glm::quat turn = course.RotationAtDistance(w.at);
        for (float side : {-1.f, 1.f}) {
            // On the land beside the road, which lies below it.
            const glm::vec3 base =
                course.PointAtDistance(w.at) +
                turn * glm::vec3(side * (courseScenery::kCourseWidth / 2 + kSignOut),
                                 -courseScenery::kLandBelowCourse, 0.f);
            // Shapes are placed by their centre: raising the 2 m post by 1 m puts its foot on the
            // land. The sign's height is measured from that same foot.
            courseScenery::Shape("Sign Post", Primitives::Cylinder(), post,
                                 base + glm::vec3(0.f, kSignPost.y / 2, 0.f), kSignPost, turn);
            courseScenery::Shape("Sign", Primitives::Cone(), warning,
                                 base + glm::vec3(0.f, kSignHeight, 0.f), kSignSize,
                                 turn * eng::math::FromEuler({-90.f, 0.f, 0.f}));
        }
    }
    for (const levelFile::mark& r : a.level.rocks) {
        const glm::quat turn = course.RotationAtDistance(r.at);
        const glm::vec3 at =
            course.PointAtDistance(r.at) + turn * glm::vec3(r.lane, kRockLift, 0.f);
        eng::GameObject* rock =
            courseScenery::Shape("Rock", Primitives::Sphere(), stone, at, kRockSize, turn);
        rock->SetLayer(physicsLayers::kRock);
        // Left solid, unlike the coin's volume, so a racer collides with a rock but passes through
        // a coin.
        rock->AddComponent<eng::SphereCollider>()->SetRadius(kRockRadius);
    }
    for (const levelFile::coin& c : a.level.coins) {
        const glm::quat turn = course.RotationAtDistance(c.at);
        const glm::vec3 at =
            course.PointAtDistance(c.at) + turn * glm::vec3(c.lane, kCoinHeight, 0.f);
        // The quarter turn about x stands the disc on edge: the cylinder's thin axis, 0.12 m, then
        // points along the road and the round face looks at the approaching racer.
        eng::GameObject* coin =
            courseScenery::Shape("Coin", Primitives::Cylinder(), gold, at, kCoinSize,
                                 turn * eng::math::FromEuler({90.f, 0.f, 0.f}));
        coin->GetComponent<eng::MeshRenderer>()->isStatic = false;  // picked up
        auto* volume = coin->AddComponent<eng::SphereCollider>();
        volume->SetRadius(kCoinReach);
        volume->SetTrigger(true);
        coin->AddComponent<coinPfb>()->myMoney = c.money;
    }
}

// Makes the pair of fireworks under one group, so that a single switch starts both. The group
// itself is not moved; the bursts get world positions. Their rotation is a world one too, so they
// shoot straight up even where the road slopes.
eng::GameObject* FinishEffects(const glm::vec3& at, const glm::quat& turn) {
    eng::GameObject* group = eng::GameObject::Create("Finish Effects");
    for (float side : {-1.f, 1.f}) {
        eng::GameObject* burst = eng::GameObject::Create("Fireworks", &group->transform());
        burst->transform().SetPositionAndRotation(
            at + turn * glm::vec3(side * (courseScenery::kCourseWidth / 2 + kFireworksOut),
                                  kFireworksHeight, 0.f),
            eng::math::FromEuler({-90.f, 0.f, 0.f}));
        const glm::vec4 tint = side < 0 ? kFireworksLeft : kFireworksRight;
        Fountain(*burst, {.rate = 40.f, .speed = 9.f, .cone = 20.f, .gravity = 0.8f, .color = tint})
            ->startLifetime = kFireworksLifetime;
    }
    return group;
}

// Builds what lies beyond the end of the course, plus the effects at the finish line, and hands
// finishObj the three groups that start inactive: cubes, force sphere and fireworks. Two places
// are in play: the floor and cubes are measured from the end of the course, the blocks, sphere and
// fireworks from the level's finish distance.
void FinishArea(assembly& a) {
    const levelFile::finishLayout& f = a.level.finishArea;
    const eng::CoursePath& course = *a.course;
    const float end = course.length();
    const glm::quat turn = course.RotationAtDistance(end);
    const glm::vec3 forward = turn * glm::vec3(0.f, 0.f, 1.f);
    // Where the first cube begins, one gap past the end of the course; the floor, wall and cube
    // distances below are counted from here.
    const glm::vec3 start = course.PointAtDistance(end) + forward * f.gap;
    const float areaLength = f.cubeLength * static_cast<float>(f.multipliers.size());
    const float width = courseScenery::kFinishWidth;

    eng::GameObject* area = eng::GameObject::Create("Finish Area");
    auto* finish = area->AddComponent<finishObj>();
    a.manager->_finishObj = finish;

    // The landing ground, visible all along, and a wall that stops what flies past the last
    // cube.
    const float floorLength = areaLength + f.gap + kRunOut;
    eng::GameObject* floor =
        courseScenery::Shape("Finish Floor", Primitives::Box(), Material::Lit(kFinishFloorWhite),
                             start + forward * (floorLength / 2.f - f.gap) -
                                 glm::vec3(0.f, kFinishFloorThickness / 2, 0.f),
                             {width, kFinishFloorThickness, floorLength}, turn, &area->transform());
    floor->SetLayer(physicsLayers::kFloor);
    floor->AddComponent<eng::BoxCollider>();
    eng::GameObject* wall = courseScenery::Shape(
        "Finish Wall", Primitives::Box(), Material::Lit(kFinishWallBlue),
        start + forward * (floorLength - f.gap) + glm::vec3(0.f, kFinishWallHeight / 2, 0.f),
        {width, kFinishWallHeight, kFinishWallThickness}, turn, &area->transform());
    wall->SetLayer(physicsLayers::kFloor);
    wall->AddComponent<eng::BoxCollider>();

    eng::GameObject* cubes = eng::GameObject::Create("Cubes", &area->transform());
    for (size_t i = 0; i < f.multipliers.size(); ++i) {
        // Divided by the count, so the hue stays below 1: ten cubes run from 0 to 0.9, or from
        // colour (0.3, 0.85, 1) to (0.93, 0.4, 0.1). An empty list skips the loop, and so the
        // division by zero.
        const float hue = static_cast<float>(i) / static_cast<float>(f.multipliers.size());
        // The half places the centre in the middle of its stretch: with 5 m cubes, 2.5 m, 7.5 m,
        // 12.5 m and so on.
        const glm::vec3 centre = start + forward * (f.cubeLength * (static_cast<float>(i) + 0.5f));
        // The tile belongs to the area and not to the cubes' parent, so the coloured strip is
        // visible from the start while the volumes and signs are still switched off.
        courseScenery::Shape("Multiplier Tile", Primitives::Box(), Material::Lit(TileColor(hue)),
                             centre + glm::vec3(0.f, kTileLift, 0.f),
                             {width, kTileThickness, f.cubeLength * kTileShare}, turn,
                             &area->transform());
        eng::GameObject* cube = eng::GameObject::Create("Multiplier Cube", &cubes->transform());
        cube->SetLayer(physicsLayers::kMultiplierCube);
        // Only what lies on the floor counts: a thin volume, not the air above it.
        cube->transform().SetPositionAndRotation(centre + glm::vec3(0.f, kCubeHeight / 2, 0.f),
                                                 turn);
        auto* volume = cube->AddComponent<eng::BoxCollider>();
        // The full cube length, unlike the tile, so the volumes meet without a gap and whatever
        // comes to rest between two tiles is still counted. An object across a border can touch
        // both volumes.
        volume->SetSize({width, kCubeHeight, f.cubeLength});
        volume->SetTrigger(true);
        cube->AddComponent<finishCubeTriggers>()->multiplier = f.multipliers[i];
        eng::GameObject* label = eng::GameObject::Create("Multiplier Label", &cube->transform());
        // Relative to the cube, whose centre is 0.4 m above the floor, so the sign stands 2.9 m
        // above the floor.
        label->transform().SetLocalPosition({0.f, kSignAbove, f.cubeLength * kSignAlong});
        auto* text = label->AddComponent<eng::WorldText>();
        std::string caption = "x";
        caption += std::to_string(f.multipliers[i]);
        text->SetText(caption);
        text->SetFontSize(kSignFontSize);
        // Signs stay where they stand, but none fills the screen as the camera flies by.
        text->maxScreenSize = kSignMaxSize;
        text->SetBold(true);
        text->SetOutline(kSignOutline, kSignOutlineWidth);
    }
    // Switches off the volumes and their signs together, since both hang below this object.
    cubes->SetActive(false);
    finish->cubsParent = cubes;

    // Block stacks at both sides of the finish line, burst open when the player finishes.
    const glm::vec3 line = course.PointAtDistance(a.level.finish);
    const glm::quat lineTurn = course.RotationAtDistance(a.level.finish);
    const auto paint = Material::Lit(kBlockCoral);
    // Stacks one wall of blocks on each side, 1.2 m out from the road's edge. Rows rise from 0.5
    // m, then 1.52 m, 2.54 m and so on. Columns are spread around the line: four of them lie at
    // -2.04, -1.02, 0 and 1.02 m along the road.
    for (float side : {-1.f, 1.f})
        for (int c = 0; c < f.blockColumns; ++c)
            for (int r = 0; r < f.blockRows; ++r) {
                const glm::vec3 at =
                    line +
                    lineTurn * glm::vec3(side * (courseScenery::kCourseWidth / 2 + kBlockOut),
                                         kBlockLift + static_cast<float>(r) * kBlockPitch,
                                         (static_cast<float>(c) -
                                          static_cast<float>(f.blockColumns) / 2.f) *
                                             kBlockPitch);
                eng::GameObject* block = courseScenery::Shape("Block", Primitives::Box(), paint, at,
                                                              glm::vec3(1.f), lineTurn);
                block->GetComponent<eng::MeshRenderer>()->isStatic = false;  // bursts open
                block->SetLayer(physicsLayers::kPushableBlock);
                block->AddComponent<eng::BoxCollider>();
                // Kinematic bodies ignore gravity and pushes, so the stacks stand still until
                // something releases them.
                block->AddComponent<eng::RigidBody>()->SetKinematic(true);
            }
    eng::GameObject* sphere = eng::GameObject::Create("Force Sphere", &area->transform());
    sphere->transform().SetPositionAndRotation(line + glm::vec3(0.f, kForceSphereHeight, 0.f),
                                               lineTurn);
    auto* reach = sphere->AddComponent<eng::SphereCollider>();
    // Half the road plus 4 m, while the blocks' centres lie at half the road plus 1.2 m, so the
    // sphere covers both stacks from the middle of the line. A change to kBlockOut has to stay
    // within this reach.
    reach->SetRadius(courseScenery::kCourseWidth / 2 + kForceSphereReach);
    reach->SetTrigger(true);
    sphere->AddComponent<forceSphere>();
    sphere->SetActive(false);
    finish->forceSphere = sphere;

    eng::GameObject* effects = FinishEffects(line, lineTurn);
    // The fireworks already have world positions, so the parenting must keep them in place.
    effects->transform().SetParent(&area->transform(), true);
    effects->SetActive(false);
    finish->particleParent = effects;
}

}  // namespace

// Registers a scene for each usable entry of the progression list and marks the others as broken.
// Without the list it registers nothing. The game's own scenes must be registered before this
// runs, or a level that takes one of their names is not noticed here.
void levelAssembler::RegisterAll() {
    auto progression = eng::Assets::Load<levelProgressionSO>("LevelProgression");
    if (!progression) return;
    for (size_t i = 0; i < progression->sceneLevelsNames.size(); ++i) {
        // A copy, because the scene's builder captures it and runs long after this list may have
        // been released.
        const std::string name = progression->sceneLevelsNames[i].levelSceneName;
        // An entry without a usable name, or one naming another scene of the game (a test
        // scene), is no level: the loader stays in the start-up scene at it.
        std::string problem;
        // Being registered is not a fault in itself: a level name from an earlier pass, or one
        // listed twice, is found in LevelNames and simply registered again. A registered name
        // missing from that set belongs to another scene and is refused.
        if (name.empty())
            problem = "LevelProgression.json: sceneLevelsNames[" + std::to_string(i) +
                      "] has no usable scene name";
        else if (eng::Scenes::IsRegistered(name) && !LevelNames().contains(name))
            problem = "LevelProgression.json: sceneLevelsNames[" + std::to_string(i) +
                      "].levelSceneName is '" + name + "', a scene of the game itself";
        if (!problem.empty()) {
            // A nameless entry is marked without a log line here; the warning is for entries that
            // can be named.
            if (!name.empty()) eng::LogWarning(problem + "; that level cannot be played");
            loading::MarkBroken(name, problem);
            continue;
        }
        LevelNames().insert(name);
        // The level file is read when the scene is loaded, not now, so a faulty file comes to
        // light on entering the level.
        eng::Scenes::Register(name, [name] { Build(name); });
    }
}

void levelAssembler::Build(const std::string& levelName) {
    std::string error;
    const auto level = levelFile::Load(levelName, error);
    if (!level) {
        eng::LogWarning("level '" + levelName + "' cannot be built, back to \"" +
                        loadingScene::kName + "\": " + error);
        // Marked before the start-up scene is loaded, so the mark is already in place when that
        // scene begins.
        loading::MarkBroken(eng::Scenes::ActiveName(), error);
        // The start-up scene is always registered; there is nothing further to fall back to.
        (void)eng::Scenes::Load(loadingScene::kName);
        return;
    }
    Assemble(*level, levelName);
}

// Runs the build steps in the order their data requires. It needs a setting that can be found by
// name, because the camera and the scenery use the look without a check.
void levelAssembler::Assemble(const levelFile& level, const std::string& levelName) {
    assembly a{level, levelSettingSO::Named(level.setting)};
    // Set before the first collider exists, so no object is created under other collision rules.
    physicsLayers::SetCollisionMatrix();
    a.course = eng::GameObject::Create("Course")->AddComponent<eng::CoursePath>();
    // The control points must be in place before any step asks for a point, a rotation, the length
    // or an offset lane.
    a.course->SetControlPoints(level.course);
    Managers(a);
    Racers(a);
    Camera(a);
    CourseLineTriggers(a);
    Props(a);
    FinishArea(a);
    courseScenery::Build(level, *a.course, *a.look);
    // The hints are attached to the mode buttons' panel and are skipped if that object has no
    // buttonsPanelUI. Called without a level name, Assemble passes an empty one on to LessonsFor.
    if (auto* row = a.ui->buttonsPanelObj->GetComponent<buttonsPanelUI>())
        tutorialHintTemplate::Build(*row, tutorialHintTemplate::LessonsFor(levelName, level));
    // Runs last, so the listener finds the whole level in place. When Build is the caller, the
    // level is its local and is gone after it returns, so a listener must copy what it wants to
    // keep.
    if (onAssembled) onAssembled(level, *a.course);
}

}  // namespace kestrel
