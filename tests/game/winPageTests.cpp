// The win page: needle zones, grow-in, the coin count into the HUD, and whether the character
// page follows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelPagesFixture.h"
#include "ui/needleSwing.h"

namespace {

using kestrel::winPageUI;

// Checks the win page from the needle to the coin count, with the needle set by hand in place of
// its swing. Open starts a level with a given reward and purse, shows the page and stops the
// swing; a test then turns the arrow, runs a frame so the page reads it, and releases the arrow to
// keep that reading. The helper builds a unit rotation about z from its z part, so cases can sit
// exactly on a zone border, and can negate all parts, which gives the same turn.
glm::quat TurnWithZ(float z, bool negativeW = false) {
    const float w = std::sqrt(1.f - z * z);
    return negativeW ? glm::quat(-w, 0.f, 0.f, -z) : glm::quat(w, 0.f, 0.f, z);
}

class WinPage : public levelPagesTest {
  protected:
    void Open(int reward, int money = 100) {
        StartLevel(Replaced(kestrel::sceneCatalog::kNewPlayerProfile, "\"money\":0",
                            "\"money\":" + std::to_string(money)));
        level->finalMultiplier = reward;
        ui->ActivateWinPage();
        // Otherwise the needle would keep moving and overwrite the rotation a test sets.
        win->fortunaObj->GetComponent<kestrel::needleSwing>()->SetEnabled(false);
    }
};

TEST_F(WinPage, TheNeedleZonesSetTheMultiplierAndTheChestSide) {
    struct Case {
        const char* name;
        glm::quat turn;
        int mult;
        bool chestSide;
        const char* shown;
    };
    // Strictly between -0.3 and 0.3 the reward of 25 doubles to 50; from the border outwards it
    // triples to 75. Only the positive side is the chest side. In the last case the stored z is
    // -0.5 with a negative w, so the sign of w has to be taken into account to find the right
    // side.
    const std::vector<Case> cases{
        {"straight up", TurnWithZ(0.f), 2, false, "50"},
        {"inside the centre", TurnWithZ(0.2999f), 2, false, "50"},
        {"inside the centre, right", TurnWithZ(-0.2999f), 2, false, "50"},
        {"exactly +0.3 is the chest side", TurnWithZ(0.3f), 3, true, "75"},
        {"exactly -0.3 is the other side", TurnWithZ(-0.3f), 3, false, "75"},
        {"far left", TurnWithZ(0.5f), 3, true, "75"},
        {"same turn with a negative w", TurnWithZ(0.5f, true), 3, true, "75"},
    };
    Open(25);
    for (const Case& c : cases) {
        win->multArrow->SetLocalRotation(c.turn);
        Frame();
        EXPECT_EQ(win->mult, c.mult) << c.name;
        EXPECT_EQ(win->inChestArea, c.chestSide) << c.name;
        EXPECT_EQ(win->moneyWinText->text(), c.shown) << c.name;
    }
}

TEST_F(WinPage, ItGrowsInOverHalfASecondWithTheSecondGroupLate) {
    Open(25);
    auto* background = ui->winPageObj->GetComponent<eng::Image>();
    // Still 25 and not 50, because no frame has run since the page opened and the needle has not
    // been read.
    EXPECT_EQ(win->moneyWinText->text(), "25") << "the plain reward before the first reading";
    EXPECT_LT(background->color().a, 0.05f);
    Run(0.25f);
    EXPECT_NEAR(win->container1->localScale().x, 0.5f, 0.05f);
    // The second group waits 0.14 s and then grows in 0.36 s, so both groups finish at 0.5 s. At
    // 0.25 s it stands at 0.11 / 0.36, about 0.31.
    EXPECT_NEAR(win->container2->localScale().x, (0.25f - 0.14f) / 0.36f, 0.06f);
    // The background fades to 0.8 and not to 1, hence 0.4 half way.
    EXPECT_NEAR(background->color().a, 0.4f, 0.04f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(win->container1->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(win->container2->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(background->color().a, 0.8f);
}

TEST_F(WinPage, TheCountMovesTheRewardIntoTheHudOverTwoSeconds) {
    Open(25, 100);
    win->multArrow->SetLocalRotation(TurnWithZ(0.f));
    // Reads the centre zone, so the amount to count is 2 * 25 = 50; releasing the arrow afterwards
    // fixes it.
    Frame();
    win->multArrow.reset();
    win->PressContinueButton();
    EXPECT_TRUE(win->particleObj->activeSelf());
    Run(1.f - 1.f / 60.f);
    EXPECT_EQ(win->moneyWinText->text(), "25") << "half of 50 left on the page";
    // Half way through, the same 25 coins have left the page and joined the 100 on the panel, so
    // the two texts always add up to 150.
    EXPECT_EQ(hud->moneyText->text(), "125");
    EXPECT_TRUE(hud->forceFieldObj->activeSelf()) << "on after 0.7 s";
    Run(1.f);
    EXPECT_EQ(win->moneyWinText->text(), "0");
    EXPECT_EQ(hud->moneyText->text(), "150") << "M + R at 2 s, held";
    EXPECT_EQ(profile->money, 100) << "the count only animates; the hand-over credits";
}

TEST_F(WinPage, TheCountEndsOnTheExactSumEvenWhereFloatsRunOutOfDigits) {
    // 2^24 + 1 coins: the float blends cannot show it, the final sum must.
    Open(25, 16777217);
    // Released before any frame has read the needle, so the plain 25 is counted. A float holds
    // whole numbers exactly only up to 2^24 and would turn 16777217 into 16777216, so the last
    // value has to be an integer sum: 16777217 + 25 = 16777242.
    win->multArrow.reset();
    win->PressContinueButton();
    Run(3.1f);
    EXPECT_EQ(hud->moneyText->text(), "16777242");
}

TEST_F(WinPage, DecliningShowsThePlainRewardStopsTheNeedleAndDisablesBothButtons) {
    Open(8);
    auto* swing = win->fortunaObj->GetComponent<kestrel::needleSwing>();
    swing->SetEnabled(true);
    // In the outer zone the reward of 8 shows as 24, which makes the fall back to 8 on declining
    // visible.
    win->multArrow->SetLocalRotation(TurnWithZ(0.5f));
    Frame();
    ASSERT_EQ(win->moneyWinText->text(), "24") << "the needle's amount before the decline";
    // Declining clears multArrow, so the transform is kept by reference to check later that it has
    // stopped turning.
    eng::Transform& needle = *win->multArrow;
    win->PressNoThanxButton();
    EXPECT_FALSE(win->multArrow);
    EXPECT_EQ(win->mult, 1);
    EXPECT_EQ(win->moneyWinText->text(), "8") << "what is credited";
    const glm::quat resting = needle.localRotation();
    Run(0.3f);
    EXPECT_EQ(win->moneyWinText->text(), "8");
    EXPECT_EQ(needle.localRotation(), resting) << "the needle still swings";
    EXPECT_FALSE(win->multButton->interactable());
    EXPECT_FALSE(win->noThanxButton->interactable());
    // Together with the 0.3 s above this makes 0.5 s of a one-second fade.
    Run(0.2f);
    EXPECT_NEAR(win->turnOffImage->color().a, 0.5f, 0.05f) << "the closing fade, half way";
}

TEST_F(WinPage, TheMultiplyButtonDoesNothingWithoutAnAdService) {
    Open(25);
    win->PressMultiplyButton();
    EXPECT_TRUE(win->multArrow) << "the needle still reads";
    EXPECT_TRUE(win->multButton->interactable());
    EXPECT_TRUE(win->noThanxButton->interactable());
}

TEST_F(WinPage, TheCharacterPageIsDueFromTheSecondWinUntilTheLastCharacterOpens) {
    // The game's last character opens at level index 27.
    struct Case {
        int mainLevel;
        bool need;
    };
    Open(10);
    // The level changes on the profile while the page stays open, so the answer has to be worked
    // out anew at each call. Both borders are covered: 0 against 1, and 27 against 28.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{27, true}, Case{28, false}}) {
        profile->mainLevel = c.mainLevel;
        const size_t before = log.lines().size();
        EXPECT_EQ(win->NeedToActivateCharacterPage(), c.need) << c.mainLevel;
        // Makes sure this call wrote a line of its own; otherwise back() could be the line of an
        // earlier case.
        ASSERT_GT(log.lines().size(), before);
        EXPECT_NE(
            log.lines().back().find(c.need ? "NEED TO ACTIVATE True" : "NEED TO ACTIVATE False"),
            std::string::npos);
    }
}

}  // namespace
