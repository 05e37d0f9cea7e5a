#pragma once
// A headless race course for racer tests: a straight 200 m path along +Z, the race holder,
// the level manager with the game's settings, a profile, and racers from the real templates.
// Frames last 1/64 s, so timers land on exact frame counts.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/path/CoursePath.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/physicsLayers.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "racers/heroClips.h"
#include "racers/movementContainer.h"
#include "scenes/effectTemplates.h"
#include "scenes/racerTemplates.h"
#include "scenes/vehicleTemplates.h"

using Env = kestrel::gameplayManager::EnvLevelState;
using Mode = kestrel::gameplayManager::HeroLevelState;
using MoveState = kestrel::movementContainer::State;
using Anim = kestrel::heroClips::Anim;

class raceFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 64.f;
    static constexpr float kPathLength = 200.f;

    void SetUp() override {
        eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
        kestrel::effectTemplates::Register();
        kestrel::vehicleTemplates::Register();
        kestrel::racerTemplates::Register();
        kestrel::physicsLayers::SetCollisionMatrix();
        world.BeginAwakeBatch();
        eng::GameObject* managers = eng::GameObject::Create("Managers");
        game = managers->AddComponent<kestrel::gameManager>();
        level = managers->AddComponent<kestrel::levelManager>();
        profile = managers->AddComponent<kestrel::playerManager>();
        for (auto kind : {Env::road, Env::water, Env::lava, Env::hole})
            level->allLevelStates.push_back({kind, nullptr});
        path = eng::GameObject::Create("Course")->AddComponent<eng::CoursePath>();
        path->SetControlPoints(
            {{0.f, 0.f, 0.f}, {0.f, 0.f, kPathLength / 2}, {0.f, 0.f, kPathLength}});
        world.EndAwakeBatch();
        level->SetValues();
    }

    // A racer from its template on the course; the player's racer is also the race holder's.
    kestrel::hero* Spawn(const char* templateName = kestrel::racerTemplates::kPlayer) {
        eng::GameObject* root = eng::Templates::Instantiate(templateName);
        auto* racer = root->GetComponentInChildren<kestrel::hero>();
        racer->myPath = path;
        if (!racer->imbot) {
            game->_hero = racer;
            racer->Init();
        }
        Frame();
        return racer;
    }

    // The clip the racer's animator was last told to play.
    static Anim Playing(const eng::Animator& animator) {
        return static_cast<Anim>(animator.GetInteger(kestrel::heroClips::kParameter));
    }

    void Frame() { world.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // The racer's ground record of that kind.
    const kestrel::levelState& Ground(kestrel::gameplayManager::EnvLevelState kind) const {
        return level->allLevelStates[static_cast<size_t>(kind)];
    }
    int Count(const std::string& objectName) const {
        int n = 0;
        for (eng::GameObject* root : eng::World::Current().activeScene().RootObjects())
            if (root->name() == objectName) ++n;
        return n;
    }

    eng::LogCapture log;
    eng::World world;
    kestrel::gameManager* game = nullptr;
    kestrel::levelManager* level = nullptr;
    kestrel::playerManager* profile = nullptr;
    eng::CoursePath* path = nullptr;
};
