// Upgrades must not buy the race: with every vehicle at its top upgrade row the good autopilot
// still wins, while riding one mode or switching late still loses, on the levels where the
// margin is narrowest (a faster bike could cross level 2's water, a faster glider carry level
// 8 on its own).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "autopilotRaceTest.h"
#include "devtools/headlessRace.h"
#include "engine/core/Random.h"
#include "game/gameplaySettingsSO.h"

namespace {

using Style = kestrel::autopilot::Style;

struct FairnessCase {
    const char* level;
    Style style;
    bool wins;
};
void PrintTo(const FairnessCase& c, std::ostream* os) {
    *os << c.level << " " << kestrel::autopilot::StyleName(c.style);
}

class topUpgrades : public autopilotRaceTest, public ::testing::WithParamInterface<FairnessCase> {};

TEST_P(topUpgrades, StillNeedTheRightModesAtTheRightMoments) {
    const FairnessCase& c = GetParam();
    const auto& settings = *eng::Assets::Load<kestrel::gameplaySettingsSO>("GameplaySettings");
    auto save = nlohmann::ordered_json::parse(kestrel::sceneCatalog::kNewPlayerProfile);
    save["bikeUpgradeLevel"] = settings.bikeUpgrades.size() - 1;
    save["surfUpgradeLevel"] = settings.surfUpgrades.size() - 1;
    save["gliderUpgradeLevel"] = settings.gliderUpgrades.size() - 1;
    WriteSave(save.dump());
    ASSERT_TRUE(kestrel::headlessRace::ChooseLevel(c.level));
    kestrel::autopilot::style = c.style;
    eng::Random::Seed(1);
    world.LoadNow("Loading");
    const auto result = kestrel::headlessRace::PlayNext(world);
    ASSERT_TRUE(result.decided);
    EXPECT_EQ(result.scene, c.level);
    EXPECT_EQ(result.win, c.wins);
}

INSTANTIATE_TEST_SUITE_P(rows, topUpgrades,
                         ::testing::Values(FairnessCase{"Level 2", Style::good, true},
                                           FairnessCase{"Level 2", Style::bike, false},
                                           FairnessCase{"Level 8", Style::good, true},
                                           FairnessCase{"Level 8", Style::glider, false},
                                           FairnessCase{"Level 5", Style::late, false}));

}  // namespace
