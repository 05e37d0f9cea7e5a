#pragma once
// A save-folder fixture with every scene registered and the autopilot at the wheel; it puts
// the autopilot back to its defaults afterwards.
#include <functional>

#include "devtools/autopilot.h"
#include "devtools/pageAutopilot.h"
#include "saveFolderTest.h"
#include "scenes/sceneCatalog.h"

class autopilotRaceTest : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
        kestrel::autopilot::UseInLevels(true);
    }
    void TearDown() override {
        kestrel::autopilot::UseInLevels(false);
        kestrel::autopilot::style = kestrel::autopilot::Style::good;
        kestrel::pageAutopilot::multiplyShare = kestrel::pageAutopilot::kMultiplyShare;
        kestrel::pageAutopilot::closeRewardedEarlyShare =
            kestrel::pageAutopilot::kCloseRewardedEarlyShare;
        saveFolderTest::TearDown();
    }
    // Steps frames until done() holds, for at most that much game time.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};
