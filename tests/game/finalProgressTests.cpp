// The tap gauge of the finish run: taps, drain, the jump progress handed over, the window's
// end and the hint, on unscaled time.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "levelPagesFixture.h"
#include "ui/finalProgressUI.h"

namespace {

class TapGauge : public levelPagesTest {
  protected:
    void Open(float tapProgPart, float timeToTap) {
        // StartLevel comes first because the gauge is found through ui, and both tuning values are
        // in place before the gauge opens.
        StartLevel();
        gauge = ui->finalObj->GetComponent<kestrel::finalProgressUI>();
        gauge->tapProgPart = tapProgPart;
        gauge->timeToTap = timeToTap;
        ui->ActivateFinalGauge();
    }
    void TapFrame() {
        eng::Input::InjectTap({540.f, 900.f});
        Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    kestrel::finalProgressUI* gauge = nullptr;
};

TEST_F(TapGauge, ThreeTapsATenthApartFillItAndEndIt) {
    Open(0.5f, 3.f);
    eng::Time::timeScale = 0.3f;  // the finish slow motion: the gauge keeps real time
    TapFrame();
    EXPECT_NEAR(gauge->prog, 0.5f, 1e-4f);
    EXPECT_NEAR(level->finalJumpProg, 0.5f, 1e-4f);
    // Five idle frames and the tap's own frame make 0.1 s, which drains 0.01: 0.5 - 0.01 + 0.5 =
    // 0.99. The next round gives 0.98 + 0.5 = 1.48.
    Frames(5);
    TapFrame();
    EXPECT_NEAR(gauge->prog, 0.99f, 1e-4f) << "drained to 0.49 first";
    EXPECT_TRUE(ui->finalObj->activeSelf()) << "0.99 is not full";
    Frames(5);
    TapFrame();
    EXPECT_NEAR(level->finalJumpProg, 1.48f, 1e-4f) << "handed over unclamped";
    EXPECT_EQ(gauge->tapCount, 3);
    EXPECT_FALSE(ui->finalObj->activeSelf());
    EXPECT_TRUE(log.Contains("FINISH TIME"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime, 0.02f);
}

TEST_F(TapGauge, EachTapMovesTheNeedleAtOnceSoItShowsTheRedBeforeTheGaugeCloses) {
    Open(0.3f, 3.f);
    for (const float expected : {0.3f, 0.6f, 0.9f}) {
        TapFrame();
        // Euler angles come back between 0 and 360, so a needle at -13.5 degrees reads 346.5;
        // taking 360 off restores the sign.
        const float dial = gauge->circleT->transform().localEulerAngles().z - 360.f;
        EXPECT_NEAR(gauge->prog, expected, 0.01f);
        EXPECT_NEAR(dial, -45.f * gauge->prog, 0.01f) << "no lag behind the tap";
        EXPECT_TRUE(ui->finalObj->activeSelf());
    }
}

TEST_F(TapGauge, OneTapThenDrainLowersTheDialButNotTheJump) {
    Open(0.5f, 3.f);
    TapFrame();
    Frames(60);
    EXPECT_NEAR(gauge->prog, 0.4f, 1e-3f);
    EXPECT_NEAR(level->finalJumpProg, 0.5f, 1e-4f);
    const float dial = gauge->circleT->transform().localEulerAngles().z;
    EXPECT_NEAR(dial - 360.f, -45.f * 0.4f, 1.5f) << "the dial follows the drained value";
}

TEST_F(TapGauge, WithoutTapsTheWindowEndsAfterItsTimeAndTheJumpKeepsItsValue) {
    Open(0.5f, 1.f);
    // Set after the gauge opened: a gauge that wrote its own 0 on closing would erase it.
    level->finalJumpProg = 0.2f;
    // At 60 frames a second, 58 frames are short of the one-second window and 62 are past it.
    Frames(58);
    EXPECT_TRUE(ui->finalObj->activeSelf());
    Frames(4);
    EXPECT_FALSE(ui->finalObj->activeSelf());
    EXPECT_FLOAT_EQ(level->finalJumpProg, 0.2f);
    EXPECT_TRUE(gauge->tutorTextObj->activeSelf()) << "the hint is only hidden by a tap";
}

TEST_F(TapGauge, TheFirstTapHidesTheHintAndCountsTheRestOfTheWindowFromThere) {
    Open(0.1f, 1.f);
    Frames(30);
    TapFrame();
    EXPECT_FALSE(gauge->tutorTextObj->activeSelf());
    // The tap on frame 31 takes the elapsed time off timeToTap and sets finalTimer to zero. 29
    // frames are left: 27 more keep it open, 30 close it.
    EXPECT_NEAR(gauge->timeToTap, 1.f - 31.f / 60.f, 1e-4f);
    EXPECT_FLOAT_EQ(gauge->finalTimer, 0.f);
    // The window still ends one second after it opened.
    Frames(27);
    EXPECT_TRUE(ui->finalObj->activeSelf());
    Frames(3);
    EXPECT_FALSE(ui->finalObj->activeSelf());
    EXPECT_FALSE(gauge->tutorTextObj->activeSelf()) << "and is not shown again";
}

TEST_F(TapGauge, ATapInTheWindowsLastFrameStillCounts) {
    Open(0.1f, 10.f / 60.f);
    // The window is ten frames long: the tap lands in the tenth, and the next frame closes the
    // gauge.
    Frames(9);
    TapFrame();
    EXPECT_EQ(gauge->tapCount, 1);
    Frame();
    EXPECT_FALSE(ui->finalObj->activeSelf());
}

TEST_F(TapGauge, SpaceTapsOnADesktopAndOnlyOneTapCountsPerFrame) {
    Open(0.1f, 3.f);
    eng::Input::InjectKey(eng::Key::Space, true);
    eng::Input::InjectTap({100.f, 100.f});
    Frame();
    eng::Input::InjectKey(eng::Key::Space, false);
    Frame();
    // Still 1 after two frames: key and tap in one frame count once, and releasing the key adds
    // nothing.
    EXPECT_EQ(gauge->tapCount, 1);
    eng::Input::InjectKey(eng::Key::Space, true);
    Frame();
    EXPECT_EQ(gauge->tapCount, 2);
}

TEST_F(TapGauge, HiddenFromOutsideItStopsWithoutEndingTheSlowMotion) {
    Open(0.1f, 3.f);
    eng::Time::timeScale = 0.3f;
    TapFrame();
    ui->DisactivateFinslGauge();
    // Four seconds, past the three-second window, which would have ended the slow motion had the
    // gauge kept counting.
    Frames(240);
    EXPECT_FALSE(log.Contains("FINISH TIME"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0.3f);
    // The hidden gauge left the scale at 0.3, and it is static, so the test resets it for the
    // next.
    eng::Time::timeScale = 1.f;
}

}  // namespace
