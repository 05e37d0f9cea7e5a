// The sound of a race: each moment of the race posts its sound to the mixer, read from the
// audio event log with no device open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/finishCubeTriggers.h"
#include "game/physicsLayers.h"
#include "raceFixture.h"
#include "racers/movementContainer.h"
#include "scenes/levelPages.h"
#include "services/soundManager.h"
#include "ui/buttonsPanelUI.h"
#include "ui/uiManager.h"
#include "vehicles/coinPfb.h"

namespace {

using Events = std::vector<std::string>;

// A collider of `layer` under `parent`, touching `prop`.
void Touch(eng::Behaviour& prop, int layer, eng::Transform* parent = nullptr) {
    eng::GameObject* part = eng::GameObject::Create("Part");
    part->SetLayer(layer);
    if (parent) part->transform().SetParent(parent);
    prop.OnTriggerEnter(*part->AddComponent<eng::BoxCollider>());
}

class raceSound : public raceFixture {
  protected:
    void SetUp() override {
        raceFixture::SetUp();
        world.BeginAwakeBatch();
        eng::GameObject::Create("Sound")->AddComponent<kestrel::soundManager>();
        ui = kestrel::levelPages::Build();
        world.EndAwakeBatch();
        ui->SetStartValues();
        racer = Spawn();
        game->SetStartValues();
    }
    void Countdown() {
        ui->ActivateTrafficLight();
        Seconds(1.6f);
    }
    static Events Logged() {
        const auto& events = eng::Audio::Get().events();
        return Events(events.begin(), events.end());
    }
    kestrel::uiManager* ui = nullptr;
    kestrel::hero* racer = nullptr;
};

TEST_F(raceSound, ThePagesPlayTheMenuMusic) { EXPECT_EQ(Logged().front(), "loop 0 music.menu"); }

struct SoundCase {
    const char* name;
    bool racing;  // the countdown ran first
    std::function<void(kestrel::uiManager&, kestrel::hero&)> act;
    Events logged;
};

class soundEvent : public raceSound, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(soundEvent, PostsItsSound) {
    const SoundCase& c = GetParam();
    if (c.racing) Countdown();
    eng::Audio::Get().ClearEvents();
    c.act(*ui, *racer);
    EXPECT_EQ(Logged(), c.logged);
}

using kestrel::physicsLayers;

INSTANTIATE_TEST_SUITE_P(
    cases, soundEvent,
    ::testing::Values(
        SoundCase{"countdown",
                  false,
                  [](kestrel::uiManager& ui, kestrel::hero&) {
                      ui.ActivateTrafficLight();
                      for (int i = 0; i < 100; ++i) eng::World::Current().Step(1.f / 64.f);
                  },
                  {"play light", "play light", "play go", "loop 0 music.race", "loop 1 engine"}},
        SoundCase{"modeSwitch",
                  true,
                  [](kestrel::uiManager& ui, kestrel::hero&) {
                      auto* buttons = ui.buttonsPanelObj->GetComponent<kestrel::buttonsPanelUI>();
                      buttons->PressSurfButton();
                      buttons->PressSurfButton();  // no second switch
                  },
                  {"play mode"}},
        SoundCase{"coin",
                  true,
                  [](kestrel::uiManager&, kestrel::hero& racer) {
                      Touch(*eng::GameObject::Create("Coin")->AddComponent<kestrel::coinPfb>(),
                            physicsLayers::kRacerBody, &racer.transform());
                  },
                  {"play coin"}},
        SoundCase{"jump",
                  true,
                  [](kestrel::uiManager&, kestrel::hero& racer) {
                      racer._movementContainer->_hero = &racer;
                      racer._movementContainer->SetState(
                          kestrel::movementContainer::State::finalJump);
                  },
                  {"play jump"}},
        SoundCase{"multiplierRisesOnly",
                  true,
                  [](kestrel::uiManager&, kestrel::hero&) {
                      for (int m : {2, 3, 3, 2}) {
                          auto* cube = eng::GameObject::Create("Cube")
                                           ->AddComponent<kestrel::finishCubeTriggers>();
                          cube->multiplier = m;
                          Touch(*cube, physicsLayers::kCubeCounter);
                      }
                  },
                  {"play multiplier", "play multiplier"}},
        SoundCase{"win",
                  true,
                  [](kestrel::uiManager&, kestrel::hero&) {
                      kestrel::gameManager::Instance->SetState(kestrel::gameManager::State::win);
                  },
                  {"loop 0 music.menu", "stop 1", "play win"}},
        SoundCase{"lose",
                  true,
                  [](kestrel::uiManager&, kestrel::hero&) {
                      kestrel::gameManager::Instance->SetState(kestrel::gameManager::State::loose);
                  },
                  {"loop 0 music.menu", "stop 1", "play lose"}},
        SoundCase{"restartTap",
                  true,
                  [](kestrel::uiManager& ui, kestrel::hero&) { ui.PressRestartButton(); },
                  {"play tap"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
