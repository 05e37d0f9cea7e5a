#pragma once
// Every test starts from what a new process has: no scene or template registered, the random
// generator at its start seed, the clocks at zero, the headless screen size, an empty sound log
// with sound and music on, no code draws asked for and no global shader values. Appended to the
// test listeners of a binary, it runs before each test's fixture is made, so tests pass in any
// order within one process.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/assets/Templates.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/ShaderGlobals.h"

class freshStart : public ::testing::EmptyTestEventListener {
  public:
    // alsoReset: what the binary's own layers keep between tests.
    static bool Install(std::function<void()> alsoReset = {}) {
        ::testing::UnitTest::GetInstance()->listeners().Append(
            new freshStart(std::move(alsoReset)));
        return true;
    }

    void OnTestStart(const ::testing::TestInfo&) override {
        eng::Scenes::Clear();
        eng::Templates::Clear();
        eng::Random::Seed(eng::Random::kStartSeed);
        eng::Time::Reset();
        eng::Input::SetHeadlessScreenSize(eng::Input::kHeadlessScreenSize);
        eng::Audio::Get().ClearEvents();
        eng::Graphics::Reset();
        eng::ShaderGlobals::Get().Clear();
        eng::Audio::Get().SetSoundEnabled(true);
        eng::Audio::Get().SetMusicEnabled(true);
        if (alsoReset_) alsoReset_();
    }

  private:
    explicit freshStart(std::function<void()> alsoReset) : alsoReset_(std::move(alsoReset)) {}
    std::function<void()> alsoReset_;
};
