// The vibration feedback: the repeating pulse on scaled game time (strictly past its period,
// one timer for both pulses, nothing while paused), the end-of-race pattern and reset, and a
// light tap at every button and start light that asks for one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "raceFixture.h"
#include "scenes/levelPages.h"
#include "services/hapticManager.h"
#include "services/hapticPlugin.h"
#include "ui/buttonsPanelUI.h"
#include "ui/uiManager.h"

namespace {

using kestrel::hapticManager;

// The plug-in, as a list of what it was asked to play.
class recordingHaptics : public kestrel::hapticPlugin {
  public:
    // The list stays with the fixture and is only borrowed here, so it must outlive the plug-in.
    explicit recordingHaptics(std::vector<std::string>& played) : played_(played) {}
    void SetHapticsActive(bool active) override {
        active_ = active;
        played_.push_back(active ? "on" : "off");
    }
    bool hapticsActive() const override { return active_; }
    void LightImpact() override { played_.push_back("light"); }
    void HeavyImpact() override { played_.push_back("heavy"); }
    void Success() override { played_.push_back("success"); }
    void Failure() override { played_.push_back("failure"); }

  private:
    std::vector<std::string>& played_;
    bool active_ = false;
};

class hapticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // In place before a test creates its hapticManager, which switches the installed plug-in
        // on in its first step.
        kestrel::hapticPlugin::Install(std::make_unique<recordingHaptics>(played));
        eng::Time::timeScale = 1.f;
    }
    void TearDown() override {
        // Replaces the recorder while the list it writes to still exists; the list goes with the
        // fixture, after this call.
        kestrel::hapticPlugin::Install(nullptr);
        eng::Time::timeScale = 1.f;
    }
    std::vector<std::string> played;
};

struct PulseCase {
    const char* name;
    bool heavy;
    float period;
    float timerBefore;  // what the shared timer held when the pulse was switched on
    float timeScale;
    int frames;  // of 0.125 s
    // Frame numbers counted from 1, one entry for each pulse played, so two pulses in one frame
    // would show as a repeated number.
    std::vector<int> pulseFrames;
};

class longHaptic : public hapticsTest, public ::testing::WithParamInterface<PulseCase> {};

// Steps the world frame by frame and notes which frames played something. A step of 0.125 s is
// exact in binary, so a timer that lands right on the period tests the strict comparison and not
// rounding.
TEST_P(longHaptic, PulsesOnTheFramesPastItsPeriod) {
    const PulseCase& c = GetParam();
    eng::World world;
    auto* haptics = eng::GameObject::Create("Haptics")->AddComponent<hapticManager>();
    world.Step(0.125f);  // switches the plug-in on
    ASSERT_EQ(played, std::vector<std::string>{"on"});
    played.clear();
    // Written before the pulse is switched on, as if an earlier pulse had left it. In "earlyFirst"
    // 0.2 + 0.125 = 0.325 is past 0.25 on frame 1; counting from 0 again, 0.375 is past it on
    // frame 4.
    haptics->hapTimer = c.timerBefore;
    if (c.heavy)
        haptics->ActivateHardLongHaptic(c.period);
    else
        haptics->ActivateLongHaptic(c.period);
    // Set only after the step that switches the plug-in on. At 0.5 each frame adds 0.0625 s: four
    // frames give exactly 0.25, which is not enough, and the fifth gives 0.3125, hence pulses on 5
    // and 10.
    eng::Time::timeScale = c.timeScale;
    std::vector<int> pulses;
    for (int frame = 1; frame <= c.frames; ++frame) {
        world.Step(0.125f);
        for (const std::string& p : played) {
            EXPECT_EQ(p, c.heavy ? "heavy" : "light") << frame;
            pulses.push_back(frame);
        }
        played.clear();
    }
    EXPECT_EQ(pulses, c.pulseFrames);
}

INSTANTIATE_TEST_SUITE_P(
    cases, longHaptic,
    ::testing::Values(
        // 0.25 s reached on frame 2 is not enough; 0.375 s on frame 3 is, then from 0 again.
        PulseCase{"light", false, 0.25f, 0.f, 1.f, 7, {3, 6}},
        PulseCase{"heavy", true, 0.25f, 0.f, 1.f, 7, {3, 6}},
        PulseCase{"paused", false, 0.25f, 0.f, 0.f, 40, {}},
        PulseCase{"slowed", false, 0.25f, 0.f, 0.5f, 12, {5, 10}},
        PulseCase{"earlyFirst", false, 0.25f, 0.2f, 1.f, 4, {1, 4}},
        PulseCase{"resetPeriod", false, hapticManager::kResetPeriod, 0.f, 1.f, 80, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(hapticsTest, SwitchingOffResetsEverythingAndTheOtherPulseSharesTheTimer) {
    eng::World world;
    auto* haptics = eng::GameObject::Create("Haptics")->AddComponent<hapticManager>();
    haptics->ActivateLongHaptic(0.3f);
    world.Step(0.25f);
    // The light pulse has counted 0.25 s of its 0.3 and played nothing. Changing to the heavy one
    // keeps that time; from 0 the next step would reach only 0.25 and stay silent.
    haptics->ActivateHardLongHaptic(0.3f);
    EXPECT_FALSE(haptics->longHaptic);
    EXPECT_TRUE(haptics->hardLongHaptic);
    world.Step(0.25f);  // 0.5 s on the shared timer
    EXPECT_EQ(played, (std::vector<std::string>{"on", "heavy"}));

    // A value other than 0, so that the reset below can be seen.
    haptics->hapTimer = 0.1f;
    haptics->DisactivateLongHaptic();
    EXPECT_FALSE(haptics->longHaptic);
    EXPECT_FALSE(haptics->hardLongHaptic);
    EXPECT_EQ(haptics->frequensy, 1000.f);
    EXPECT_EQ(haptics->hapTimer, 0.f);
}

// A race with its pages and the haptics of a level scene.
class raceHaptics : public raceFixture {
  protected:
    void SetUp() override {
        // Installed ahead of the race's own set-up, so the manager created below finds the
        // recorder.
        kestrel::hapticPlugin::Install(std::make_unique<recordingHaptics>(played));
        raceFixture::SetUp();
        world.BeginAwakeBatch();
        haptics = eng::GameObject::Create("Haptics")->AddComponent<hapticManager>();
        ui = kestrel::levelPages::Build();
        world.EndAwakeBatch();
        ui->SetStartValues();
        racer = Spawn();
        game->SetStartValues();
        // Set-up can play things too, such as the plug-in's "on"; the tests count only what
        // follows.
        played.clear();
    }
    void TearDown() override { kestrel::hapticPlugin::Install(nullptr); }
    std::vector<std::string> played;
    hapticManager* haptics = nullptr;
    kestrel::uiManager* ui = nullptr;
    kestrel::hero* racer = nullptr;
};

TEST_F(raceHaptics, StartLightsAndButtonsTapLightlyAndOnlyARealModeChangeDoes) {
    ui->ActivateTrafficLight();
    // Two lamps have come on by 1.4 s and the third follows before 1.6 s. The list is not cleared
    // in between, so the four entries below are these two taps plus two at green.
    Seconds(1.4f);
    EXPECT_EQ(played, (std::vector<std::string>{"light", "light"})) << "red and yellow";
    Seconds(0.2f);
    // Green: the race starts (the start tap), then the lamp's own tap.
    EXPECT_EQ(played, (std::vector<std::string>(4, "light")));
    ASSERT_EQ(game->myState, kestrel::gameManager::State::play);

    played.clear();
    auto* buttons = ui->buttonsPanelObj->GetComponent<kestrel::buttonsPanelUI>();
    buttons->PressSurfButton();
    buttons->PressSurfButton();
    EXPECT_EQ(played, std::vector<std::string>{"light"}) << "the second press changes no mode";

    played.clear();
    ui->PressRestartButton();
    EXPECT_EQ(played, std::vector<std::string>{"light"});
}

TEST_F(raceHaptics, AWinAndALossBothPlayTheFailurePatternAndEndThePulse) {
    struct Case {
        kestrel::gameManager::State state;
        std::vector<std::string> played;
        bool pulseEnded;
    };
    using S = kestrel::gameManager::State;
    for (const Case& c : {Case{S::fin, {}, false}, Case{S::pause, {}, false},
                          Case{S::win, {"failure"}, true}, Case{S::loose, {"failure"}, true}}) {
        played.clear();
        // Armed again for each state, because an earlier one may have ended the pulse. The period
        // 0.5 and the timer 0.2 differ from the reset values 1000 and 0, so both a kept and a
        // cleared pulse are recognisable.
        haptics->ActivateHardLongHaptic(0.5f);
        haptics->hapTimer = 0.2f;
        game->SetState(c.state);
        EXPECT_EQ(played, c.played) << static_cast<int>(c.state);
        EXPECT_EQ(haptics->hardLongHaptic, !c.pulseEnded) << static_cast<int>(c.state);
        EXPECT_EQ(haptics->frequensy, c.pulseEnded ? 1000.f : 0.5f);
        EXPECT_EQ(haptics->hapTimer, c.pulseEnded ? 0.f : 0.2f);
    }
}

}  // namespace
