// The sound of a race: each moment of the race posts its sound to the mixer, and the race
// loops start and stop with the state they belong to, read from the audio event log with no
// device open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/finishCubeTriggers.h"
#include "game/physicsLayers.h"
#include "raceFixture.h"
#include "racers/movementContainer.h"
#include "scenes/levelPages.h"
#include "services/soundManager.h"
#include "ui/buttonsPanelUI.h"
#include "ui/finalProgressUI.h"
#include "ui/uiManager.h"
#include "vehicles/coinPfb.h"

namespace {

using Events = std::vector<std::string>;

// A collider of `layer` under `parent`, touching `prop`.
void Touch(eng::Behaviour& prop, int layer, eng::Transform* parent = nullptr) {
    // Layer and parent are both in place before the collider is added, so the handler can read
    // either from the collider it receives. The handler is called directly, with no physics step
    // in between.
    eng::GameObject* part = eng::GameObject::Create("Part");
    part->SetLayer(layer);
    if (parent) part->transform().SetParent(parent);
    prop.OnTriggerEnter(*part->AddComponent<eng::BoxCollider>());
}

// A frame here is 1/64 s, which a float holds exactly, so a count of frames adds up without drift:
// 100 frames are 1.5625 s.
void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::World::Current().Step(1.f / 64.f);
}

// The player on `mode` over `ground`, one frame later.
void Ride(kestrel::hero& racer, Mode mode, Env ground) {
    // Mode and ground are both set before the single step, so the frame sees the finished pair and
    // never a half-changed one. SwitchMode is called on the racer rather than through a button,
    // and the cases that ride this way expect no "play mode" entry; that sound is expected only
    // where a button is pressed.
    racer.SwitchMode(mode);
    racer.SetLevelState({ground, nullptr});
    Step();
}

class raceSound : public raceFixture {
  protected:
    // The sound manager and the pages are created inside one awake batch. The pages get their
    // start values only after the batch has closed, and the racer is spawned before the game
    // manager gets its own, so both exist by then.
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
    // The countdown case sees the go sound and the race music within 1.5625 s, so 1.6 s is enough
    // to leave the race running. No engine loop is on yet, since the racers start on foot.
    void Countdown() {
        ui->ActivateTrafficLight();
        Seconds(1.6f);
    }
    // The events are copied into a plain vector, which can be compared whole with an expected list
    // and doesn't change when more is logged.
    static Events Logged() {
        const auto& events = eng::Audio::Get().events();
        return Events(events.begin(), events.end());
    }
    // Filled by SetUp, as is the racer below, and null before it; nothing here deletes them.
    kestrel::uiManager* ui = nullptr;
    kestrel::hero* racer = nullptr;
};

// The log isn't cleared first, so the oldest entry has to come from the set-up itself. This needs
// a log that was empty when the set-up began.
TEST_F(raceSound, ThePagesPlayTheMenuMusic) { EXPECT_EQ(Logged().front(), "loop 0 music.menu"); }

// One row of the table: what to do, and the complete log it must leave. The comparison is exact
// and in order, so one sound too many fails a case just as a missing one does.
struct SoundCase {
    const char* name;
    bool racing;  // the countdown ran first
    // The pages and the racer come in as arguments because the table is built at namespace scope,
    // before a fixture exists for a lambda to capture.
    std::function<void(kestrel::uiManager&, kestrel::hero&)> act;
    // "play x" is a one-shot, "loop n x" starts a loop on channel n and "stop n" ends it. In these
    // cases channel 0 carries the music, 1 the engine and 2 the water, lava or wind. A new loop on
    // a busy channel replaces the old one with no stop entry.
    Events logged;
};

class soundEvent : public raceSound, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(soundEvent, PostsItsSound) {
    const SoundCase& c = GetParam();
    if (c.racing) Countdown();
    // Cleared after the countdown, so the menu music of the set-up and the sounds of the lights
    // don't count towards the case.
    eng::Audio::Get().ClearEvents();
    c.act(*ui, *racer);
    EXPECT_EQ(Logged(), c.logged);
}

using kestrel::physicsLayers;

const SoundCase kCases[] = {
    SoundCase{"countdown",
              false,
              [](kestrel::uiManager& ui, kestrel::hero&) {
                  ui.ActivateTrafficLight();
                  // 100 frames of 1/64 s make 1.5625 s, long enough for both lights, the go and
                  // the change of music.
                  Step(100);
              },
              // Every racer starts running: no engine yet.
              {"play light", "play light", "play go", "loop 0 music.race"}},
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
                  // The touching collider hangs under the racer and carries its body layer, so the
                  // coin can find the racer from the part that touched it.
                  Touch(*eng::GameObject::Create("Coin")->AddComponent<kestrel::coinPfb>(),
                        physicsLayers::kRacerBody, &racer.transform());
              },
              {"play coin"}},
    SoundCase{"jump",
              true,
              [](kestrel::uiManager&, kestrel::hero& racer) {
                  // The back reference is set by hand before the state change, so the container
                  // has its racer when SetState runs.
                  racer._movementContainer->_hero = &racer;
                  racer._movementContainer->SetState(kestrel::movementContainer::State::finalJump);
              },
              {"play jump"}},
    SoundCase{
        "multiplierRisesOnly",
        true,
        [](kestrel::uiManager&, kestrel::hero&) {
            // From 2 to 3 is a rise, the second 3 is equal and the last 2 is lower, so four
            // touches give two sounds. A new cube is made for each touch, so the highest
            // multiplier so far has to be kept outside the cube.
            for (int m : {2, 3, 3, 2}) {
                auto* cube =
                    eng::GameObject::Create("Cube")->AddComponent<kestrel::finishCubeTriggers>();
                cube->multiplier = m;
                Touch(*cube, physicsLayers::kCubeCounter);
            }
        },
        {"play multiplier", "play multiplier"}},
    SoundCase{"winStopsTheEngine",
              true,
              [](kestrel::uiManager&, kestrel::hero& racer) {
                  // Riding the bike starts the engine on channel 1, which gives the win a loop to
                  // stop. The menu music takes over channel 0 without a stop entry, and the win
                  // sound comes after the engine has ended.
                  Ride(racer, Mode::bike, Env::road);
                  kestrel::gameManager::Instance->SetState(kestrel::gameManager::State::win);
              },
              {"loop 1 engine", "loop 0 music.menu", "stop 1", "play win"}},
    SoundCase{"loseStopsTheAmbience",
              true,
              [](kestrel::uiManager&, kestrel::hero& racer) {
                  // The board has no engine loop, so water on channel 2 is the only race loop to
                  // stop.
                  Ride(racer, Mode::surf, Env::water);
                  kestrel::gameManager::Instance->SetState(kestrel::gameManager::State::loose);
              },
              {"loop 2 water.surf", "loop 0 music.menu", "stop 2", "play lose"}},
    SoundCase{"restartTapOnTheLosePage",
              true,
              [](kestrel::uiManager& ui, kestrel::hero&) {
                  // The page is opened directly, without the lose state, so neither the lose sound
                  // nor the menu music joins the tap in the log.
                  ui.ActivateLoosePage();
                  ui.loosePageObj->GetComponentInChildren<eng::Button>()->Click();
              },
              {"play tap"}},
    SoundCase{"anyButtonOrToggleTaps",
              false,
              [](kestrel::uiManager&, kestrel::hero&) {
                  eng::GameObject* widgets = eng::GameObject::Create("Widgets");
                  auto* button = widgets->AddComponent<eng::Button>();
                  // The toggle and the button are clicked once each while usable, which accounts
                  // for the two taps expected.
                  widgets->AddComponent<eng::Toggle>()->Click();
                  button->Click();
                  button->SetInteractable(false);
                  button->Click();  // greyed: no tap
              },
              {"play tap", "play tap"}},
    SoundCase{"waterByMode",
              true,
              [](kestrel::uiManager&, kestrel::hero& racer) {
                  // Surf starts channel 2 and swim replaces its loop. The bike then starts the
                  // engine before the water stops, hence "loop 1 engine" ahead of "stop 2".
                  // Running on road needs neither loop, so only "stop 1" is left to post.
                  Ride(racer, Mode::surf, Env::water);
                  Ride(racer, Mode::swim, Env::water);
                  Step();  // a steady state posts nothing
                  Ride(racer, Mode::bike,
                       Env::water);  // sinking: only the engine
                  Ride(racer, Mode::run, Env::road);
              },
              {"loop 2 water.surf", "loop 2 water.swim", "loop 1 engine", "stop 2", "stop 1"}},
    SoundCase{"glidingWindOverLava",
              true,
              [](kestrel::uiManager&, kestrel::hero& racer) {
                  // Lava sounds while the racer runs above it, and the glider's wind then takes
                  // over channel 2. The last ride changes only the ground, and the wind simply
                  // goes on: while gliding, the mode decides the loop, so there is no third entry.
                  Ride(racer, Mode::run, Env::lava);
                  Ride(racer, Mode::plane, Env::lava);
                  Ride(racer, Mode::plane, Env::road);
              },
              {"loop 2 lava", "loop 2 wind"}},
    SoundCase{"pauseStopsTheLoopsAndResumeRestartsThem",
              true,
              [](kestrel::uiManager&, kestrel::hero& racer) {
                  Ride(racer, Mode::bike, Env::lava);
                  // The time scale is a global that outlives the case, so the old value is kept
                  // and put back. The step at scale 0 stops both loops, and the step after it
                  // starts them again from the unchanged mode and ground.
                  const float before = eng::Time::timeScale;
                  eng::Time::timeScale = 0.f;
                  Step();
                  eng::Time::timeScale = before;
                  Step();
              },
              {"loop 1 engine", "loop 2 lava", "stop 1", "stop 2", "loop 1 engine", "loop 2 lava"}},
    SoundCase{"sceneEndStopsTheLoops",
              true,
              [](kestrel::uiManager&, kestrel::hero& racer) {
                  Ride(racer, Mode::bike, Env::road);
                  // The object is found by the name SetUp gave it. One step follows the destroy,
                  // and by then the engine must have stopped. The expected list has no "stop 0",
                  // so the music isn't ended this way.
                  eng::Destroy(eng::World::Current().activeScene().Find("Sound"));
                  Step();
              },
              {"loop 1 engine", "stop 1"}},
    SoundCase{"rockHits",
              true,
              [](kestrel::uiManager&, kestrel::hero& racer) {
                  eng::GameObject* rock = eng::GameObject::Create("Rock");
                  rock->SetLayer(physicsLayers::kRock);
                  // The contact is built by hand and passed straight to the handler, so no bodies
                  // have to meet. What marks it as a rock is the layer of the collider's object.
                  eng::Collision hit(*rock->AddComponent<eng::BoxCollider>(), {}, {}, {}, 1.f);
                  racer._movementContainer->_hero = &racer;
                  racer._movementContainer->OnCollisionEnter(hit);
              },
              {"play rock"}},
    SoundCase{"eachFinishTap",
              true,
              [](kestrel::uiManager& ui, kestrel::hero&) {
                  auto* gauge = ui.finalObj->GetComponent<kestrel::finalProgressUI>();
                  gauge->tapProgPart = 0.2f;
                  ui.ActivateFinalGauge();
                  // Each tap gets a step of its own, so the three arrive in three separate frames
                  // and must give three sounds.
                  for (int tap = 0; tap < 3; ++tap) {
                      eng::Input::InjectTap({540.f, 900.f});
                      Step();
                  }
              },
              {"play finishTap", "play finishTap", "play finishTap"}},
};

// The case name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates. A new row needs a name that keeps to this.
INSTANTIATE_TEST_SUITE_P(cases, soundEvent, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest number under `key` anywhere in the document.
float Largest(const nlohmann::json& j, const std::string& key) {
    // Starting from 0 means that a document without the key, or with only negative numbers under
    // it, gives 0.
    float largest = 0.f;
    if (j.is_object() && j.contains(key) && j[key].is_number()) largest = j[key].get<float>();
    // Objects and arrays are both searched, and iterating an object visits its values. A key found
    // at this level doesn't end the search, since a larger number may lie deeper.
    if (j.is_structured())
        for (const auto& child : j) largest = std::max(largest, Largest(child, key));
    return largest;
}

// A file that can't be opened or isn't valid JSON makes parse throw, which fails the test instead
// of yielding an empty document.
nlohmann::json ReadAsset(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST(engineSound, ThePitchStillRisesAtTheFastestBikeOfAnyLevel) {
    const std::filesystem::path assets = KESTREL_SOURCE_DIR "/assets";
    // The two largest values are multiplied even if they belong to different entries, so the
    // product is at least as high as any real pairing of positive values.
    float fastest = Largest(ReadAsset(assets / "modes" / "playerBike.json"), "newMoveSpeed") *
                    Largest(ReadAsset(assets / "GameplaySettings.json"), "speedMultiplier");
    // A level's target speed competes as it stands, without the multiplier. Whatever lies in the
    // folder is parsed as JSON, so another kind of file there would throw.
    for (const auto& level : std::filesystem::directory_iterator(assets / "levels"))
        fastest = std::max(fastest, Largest(ReadAsset(level.path()), "targetSpeed"));
    // Largest returns 0 for a key that was renamed or removed; this stops the test before it draws
    // conclusions from such a speed.
    ASSERT_GT(fastest, 8.f);
    using kestrel::soundManager;
    // If the pitch were capped at or below the top speed, both sides would be equal and this would
    // fail. The next check asks for a rise in the lower half of the range too.
    EXPECT_LT(soundManager::EnginePitch(fastest), soundManager::EnginePitch(fastest + 1.f));
    EXPECT_LT(soundManager::EnginePitch(0.f), soundManager::EnginePitch(fastest * 0.5f));
}

// A headless run hears nothing: no sound is made, yet every request is still logged; heard
// again, the next request makes them.
TEST(unheardSound, MakesNoSoundButLogsEveryRequest) {
    using kestrel::soundManager;
    eng::Audio& audio = eng::Audio::Get();
    const std::string coin(soundManager::Name(soundManager::Cue::coin));
    // The audio object is shared by the whole process, and a sound once made would spoil the first
    // check, so the test can only run before the others have made any.
    if (audio.Has(coin)) GTEST_SKIP() << "an earlier test of this process made the sounds";
    eng::World world;
    // Switched off before the component is added, so the manager wakes up unheard.
    soundManager::SetHeard(false);
    eng::GameObject::Create("Sound")->AddComponent<soundManager>();
    soundManager::Play(soundManager::Cue::coin);
    EXPECT_FALSE(audio.Has(coin));
    EXPECT_EQ(audio.events().back(), "play " + coin);
    // The switch belongs to the class, not to this manager, so it would carry over into later
    // tests. The checks above are EXPECTs, which don't return on failure, so this line is reached
    // even then.
    soundManager::SetHeard(true);
    soundManager::Play(soundManager::Cue::coin);
    EXPECT_TRUE(audio.Has(coin));
}

}  // namespace
