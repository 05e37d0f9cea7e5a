// Counts at the end of their 32-bit range stop there: a player at the last level count, a coin
// worth everything, a finish multiplier past all reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/assets/Assets.h"
#include "engine/ui/Text.h"
#include "game/levelProgressionSO.h"
#include "levelPagesFixture.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class counterLimits : public levelPagesTest {
  protected:
    // Swaps literal text inside the new player's JSON profile, so both keys must stand there
    // exactly as written, with value 0. The opening quote in the money key keeps a longer key that
    // ends in the same letters from matching.
    void StartAtTheLastLevelCount(int32_t money) {
        StartLevel(Replaced(Replaced(kestrel::sceneCatalog::kNewPlayerProfile, "\"mainLevel\":0",
                                     "\"mainLevel\":" + std::to_string(kMax)),
                            "\"money\":0", "\"money\":" + std::to_string(money)));
    }
};

TEST_F(counterLimits, AWinAtTheLastLevelCountKeepsItAndTheRewardStopsAtTheTop) {
    StartAtTheLastLevelCount(kMax - 10);
    // The label shows the count plus one, 2147483647 + 1, which no longer fits a signed 32-bit
    // integer and has to be added in a wider type.
    EXPECT_EQ(hud->levelText->text(), "2147483648");
    level->finalMultiplier = kMax / 2;
    ui->ActivateWinPage();
    win->mult = 3;
    win->fortunaObj->SetActive(false);
    ui->PressContinueButton();
    EXPECT_EQ(profile->mainLevel, kMax);
    EXPECT_EQ(profile->money, kMax);
    EXPECT_EQ(profile->allMoney, kMax);
    eng::Files::DrainWrites();
    EXPECT_NE(ReadSave().find("\"mainLevel\":2147483647,\"money\":2147483647"), std::string::npos)
        << ReadSave();
}

TEST_F(counterLimits, TheCoinTallyAndTheBossSearchStopAtTheTop) {
    StartAtTheLastLevelCount(0);
    level->IncreaseMoneyInLevel(kMax);
    // The plain sum would be 4294967294, which wraps to -2 in 32 bits.
    level->IncreaseMoneyInLevel(kMax);
    EXPECT_EQ(level->moneyInLevel, kMax);

    const auto levels = eng::Assets::Load<kestrel::levelProgressionSO>("LevelProgression");
    ASSERT_TRUE(levels);
    const auto boss = kestrel::upPanelUI::NextBossLevel(*levels, kMax);
    // No boss in reach is a valid answer. A count that wrapped would be negative and fail the
    // lower bound.
    if (boss) {
        EXPECT_GE(*boss, kMax - kestrel::upPanelUI::kBossSearchSpan);
    }
}

}  // namespace
