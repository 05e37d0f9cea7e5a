/*
 * Builds a straight course of road, water and lava with a player and two bots, and plays it by
 * script. Build makes the ground, the managers, the racers and the camera, then gives the racers
 * and their cues to racersDemoDriver. The driver starts play after a delay; in each frame it then
 * compares every racer's distance with the stretches, the cues and the finish line. The course
 * runs along z from 0, so path distances and the z positions of the floor pieces are on one scale.
 */
#include "scenes/racersDemoScene.h"

#include <array>
#include <vector>

#include "engine/assets/Templates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/path/CoursePath.h"
#include "engine/path/RoadMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/physicsLayers.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "scenes/racerTemplates.h"
#include "scenes/vehicleTemplates.h"
#include "vehicles/camParent.h"

namespace kestrel {

namespace {

using Env = gameplayManager::EnvLevelState;
using Mode = gameplayManager::HeroLevelState;
using eng::Material;
using eng::Primitives;

constexpr float kCourseLength = 230.f;
// This comes to 205, inside the last road stretch that begins at 175, and leaves 25 of path behind
// the line for the finish.
constexpr float kFinishLine = kCourseLength - 25.f;
constexpr float kLaneOffset = 3.f;
constexpr float kStartDelay = 1.f;
constexpr float kWaterBed = -2.5f;
// A little over the road, which runs on under the water.
constexpr float kWaterSurface = 0.06f;
// Just under the road's top, so the road draws over the grass.
constexpr float kGroundTop = -0.06f;

// The list of stretches has to begin at 0 and rise, because HandGround stops at the first one not
// yet reached.
struct Stretch {
    float from;
    Env ground;
};
// Each stretch lasts until the next one begins.
constexpr std::array<Stretch, 6> kStretches = {{{0.f, Env::road},
                                                {35.f, Env::water},
                                                {75.f, Env::road},
                                                {110.f, Env::water},
                                                {140.f, Env::lava},
                                                {175.f, Env::road}}};

// A racer's scripted mode switch: at a distance along its path, into a mode.
struct Cue {
    float at;
    Mode mode;
};

// Plays the course triggers and the drivers: grounds by distance, scripted switches, the
// finish line.
class racersDemoDriver : public eng::Behaviour {
  public:
    struct Racer {
        eng::Ref<hero> racer;
        // Cues are played strictly in order, at most one a frame, so they have to be listed by
        // rising distance; one out of place would hold back those after it.
        std::vector<Cue> cues;
        size_t nextCue = 0;
        // -1 matches no stretch, so the starting ground is reported too.
        int stretch = -1;
        bool finished = false;
    };
    std::vector<Racer> racers;

    // What the level's start-up list and the start button would do.
    void Start() override {
        levelManager::Instance->SetValues();
        Invoke(
            [] {
                levelManager::Instance->TurnOnRoad();
                // The camera is optional: without one, play still starts.
                if (camParent* camera = gameManager::Instance->_camParent.get())
                    camera->SetMoveCam();
                gameManager::Instance->StartPlay();
            },
            kStartDelay);
    }

    void Update() override {
        if (!gameManager::Instance || !levelManager::Instance) return;
        for (Racer& r : racers) {
            if (!r.racer || r.racer->myState == hero::State::wait) continue;
            const float distance = r.racer->_movementContainer->pathDistance;
            // The ground is reported first, so the checks below see the state the racer has after
            // that call.
            HandGround(r, distance);
            // A cue reached in any state other than move is kept, not dropped: nextCue stays where
            // it is, and the switch happens in the first frame that finds the racer moving again.
            if (r.nextCue < r.cues.size() && distance >= r.cues[r.nextCue].at &&
                r.racer->myState == hero::State::move) {
                r.racer->SwitchMode(r.cues[r.nextCue++].mode);
            }
            if (!r.finished && distance >= kFinishLine && r.racer->myState == hero::State::move)
                CrossFinishLine(r);
        }
    }

  private:
    static void HandGround(Racer& r, float distance) {
        // Finds the last stretch whose start has been reached. At distance 120 the loop passes 35,
        // 75 and 110 and stops before 140, which gives index 3, water. The manager is called only
        // when the index changes; if a racer passes a whole stretch within one frame, only the one
        // it ends up in is reported.
        int stretch = 0;
        while (stretch + 1 < static_cast<int>(kStretches.size()) &&
               distance >= kStretches[stretch + 1].from)
            ++stretch;
        if (stretch == r.stretch) return;
        r.stretch = stretch;
        levelManager::Instance->EnterInLevelTrigger(kStretches[stretch].ground, *r.racer,
                                                    kWaterSurface);
    }

    void CrossFinishLine(Racer& r) {
        r.finished = true;
        auto& places = levelManager::Instance->finishPlaces;
        // Takes the first free place, counted from 0: with one racer in, the next gets 1. The
        // search ends at 2 without testing it, which suits a field of three.
        int place = 0;
        while (place < 2 && places[place]) ++place;
        places[place] = r.racer;
        hero& racer = *r.racer;
        // Only the player's arrival moves the whole game into its final state; a bot that comes in
        // just notes its place.
        if (!racer.imbot) {
            // The player's racer always jumps from the bike, and tapped hard.
            if (racer.myHeroState.myState != Mode::bike) racer.SwitchMode(Mode::bike);
            levelManager::Instance->finalJumpProg = 0.7f;
            gameManager::Instance->SetState(gameManager::State::fin);
        } else {
            racer.myFinalPlace = place;
        }
        // The state is set last, when the place, the mode and the jump strength it may depend on
        // are ready.
        racer.SetState(hero::State::final);
    }
};

eng::GameObject* Shape(const char* name, const std::shared_ptr<eng::Mesh>& mesh,
                       std::shared_ptr<Material> material, glm::vec3 position, glm::vec3 scale) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    go->AddComponent<eng::MeshRenderer>(mesh, std::move(material));
    return go;
}

// The floor of a stretch: solid ground (the layer a new board is placed on), with water or
// lava drawn over it.
void BuildStretch(float from, float to, Env ground) {
    const float length = to - from;
    const float middle = (from + to) / 2.f;
    const bool water = ground == Env::water;
    // The box is 0.5 high and is lowered by half of that, so its top and not its centre lies at
    // the chosen level: under water the centre is at -2.75 and the top at -2.5.
    eng::GameObject* floor =
        Shape("Floor", Primitives::Box(), Material::Lit({0.47f, 0.8f, 0.34f, 1.f}),
              {0.f, (water ? kWaterBed : kGroundTop) - 0.25f, middle}, {16.f, 0.5f, length});
    floor->SetLayer(physicsLayers::kFloor);
    floor->AddComponent<eng::BoxCollider>();
    if (water)
        Shape("Water", Primitives::Grid(16, 40), Material::Water(), {0.f, kWaterSurface, middle},
              {16.f, 1.f, length});
    else if (ground == Env::lava)
        Shape("Lava", Primitives::Grid(16, 32), Material::Lava(), {0.f, 0.02f, middle},
              {16.f, 1.f, length});
}

// The template's root is the path object and the hero sits on a child, hence the search through
// the children. The results are used unchecked, so the racer templates must be registered before
// the scene is built. The racer keeps a pointer to the path, which has to live as long as the
// racer uses it.
hero* SpawnRacer(const char* templateName, eng::CoursePath* path) {
    eng::GameObject* root = eng::Templates::Instantiate(templateName);
    root->transform().SetPositionAndRotation(path->PointAtDistance(0.f),
                                             path->RotationAtDistance(0.f));
    hero* racer = root->GetComponentInChildren<hero>();
    racer->myPath = path;
    return racer;
}

camParent* BuildCamera(hero& player) {
    eng::GameObject* rig = eng::GameObject::Create("Camera Rig");
    auto* follow = rig->AddComponent<camParent>();
    eng::GameObject* cam = eng::GameObject::Create("Main Camera", &rig->transform());
    cam->AddComponent<eng::Camera>()->fieldOfView = 55.f;
    follow->camObj = cam;
    // The rig follows the racer object itself, not the path object above it.
    follow->followObject = &player.gameObject();
    follow->starCamPos = {2.5f, 2.f, 4.5f};
    follow->startCamEul = {10.f, 210.f, 0.f};
    follow->moveCamPos = follow->closeCamPos = {0.f, 3.2f, -6.5f};
    follow->moveCamEul = follow->closeCamEul = {14.f, 0.f, 0.f};
    follow->farCamPos = {0.f, 4.5f, -9.5f};
    follow->farCamEul = {16.f, 0.f, 0.f};
    follow->finCamRunPos = {3.f, 3.f, -6.f};
    follow->finCamRunEul = {15.f, -20.f, 0.f};
    follow->finCamBikeJumpPos = {6.f, 5.f, -8.f};
    follow->finCamBikeJumpEul = {20.f, -30.f, 0.f};
    return follow;
}

}  // namespace

void racersDemoScene::Build() {
    // Set before Build creates its first collider, so the layers already have their collision
    // rules.
    physicsLayers::SetCollisionMatrix();
    eng::GameObject* sun = eng::GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<eng::Light>();

    eng::GameObject* course = eng::GameObject::Create("Course Path");
    auto* path = course->AddComponent<eng::CoursePath>();
    path->SetControlPoints(
        {{0.f, 0.f, 0.f}, {0.f, 0.f, kCourseLength / 2}, {0.f, 0.f, kCourseLength}});
    auto* road = course->AddComponent<eng::RoadMeshBuilder>();
    road->width = 11.f;
    road->material = Material::Lit({0.42f, 0.44f, 0.5f, 1.f});
    road->edgeMaterial = Material::Lit({0.97f, 0.97f, 0.95f, 1.f});
    road->Build();
    // The last stretch has no successor to end it, so its floor runs to 260, 30 beyond the end of
    // the path.
    for (size_t i = 0; i < kStretches.size(); ++i)
        BuildStretch(kStretches[i].from,
                     i + 1 < kStretches.size() ? kStretches[i + 1].from : kCourseLength + 30.f,
                     kStretches[i].ground);

    // The batch stays open until the level states are listed, so the managers and that list are
    // complete when it closes.
    eng::World::Current().BeginAwakeBatch();
    eng::GameObject* managers = eng::GameObject::Create("Managers");
    auto* game = managers->AddComponent<gameManager>();
    auto* level = managers->AddComponent<levelManager>();
    managers->AddComponent<playerManager>();
    for (Env kind : {Env::road, Env::water, Env::lava, Env::hole})
        level->allLevelStates.push_back({kind, nullptr});
    eng::World::Current().EndAwakeBatch();

    hero* player = SpawnRacer(racerTemplates::kPlayer, path);
    // The bots follow copies of the path, 3 to either side. The road is 11 wide, 5.5 each way from
    // the middle, so both lanes lie on it, and as the course is straight, distances on the copies
    // match the player's.
    hero* sinker =
        SpawnRacer(racerTemplates::kBot, path->CreateOffsetCopy(-kLaneOffset, "Lane Left"));
    hero* burner =
        SpawnRacer(racerTemplates::kBoss, path->CreateOffsetCopy(kLaneOffset, "Lane Right"));
    game->_hero = player;
    game->_camParent = BuildCamera(*player);

    auto* driver = eng::GameObject::Create("Demo Driver")->AddComponent<racersDemoDriver>();
    // The player's water and lava cues come shortly before the ground changes: surf at 33 for the
    // water at 35, plane at 137 for the lava at 140. If a stretch is moved, these distances have
    // to move with it.
    driver->racers = {
        {player,
         {{2.f, Mode::bike},
          {33.f, Mode::surf},
          {74.f, Mode::bike},
          {108.f, Mode::surf},
          {137.f, Mode::plane},
          {176.f, Mode::bike}}},
        // Stays on its bike into the water: the bike sinks and the bot swims.
        {sinker, {{2.f, Mode::bike}, {78.f, Mode::bike}, {177.f, Mode::bike}}},
        // Runs and swims, so it reaches the lava last, and rides into it.
        {burner, {{136.f, Mode::bike}}},
    };
}

}  // namespace kestrel
