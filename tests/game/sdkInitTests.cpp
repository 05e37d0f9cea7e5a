// Start-up of the social-network SDK and the pause it drives: the first start-up scene
// initialises it and later ones record activations; minimising or hiding the window, or the
// app going to the background, pauses the game, and showing it again gives back the time
// scale of before (a level's own, the finish slow motion) -- also in the middle of a race.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "game/gameManager.h"
#include "raceFixture.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "services/SDKInit.h"
#include "services/localSocialSdk.h"
#include "services/socialSdk.h"

namespace {

using kestrel::SDKInit;

class sdkInitTest : public raceFixture {
  protected:
    void SetUp() override {
        raceFixture::SetUp();
        window = eng::Window::Open();
        ASSERT_NE(window, nullptr);
        auto local = std::make_unique<kestrel::localSocialSdk>();
        sdk = local.get();
        kestrel::socialSdk::Install(std::move(local));
        eng::Time::timeScale = 1.f;
    }
    void TearDown() override {
        kestrel::socialSdk::Install(nullptr);
        window.reset();
        eng::Time::timeScale = 1.f;
    }
    void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    void PushApp(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    void StartSdk() {
        eng::GameObject::Create("SDK Init")->AddComponent<SDKInit>();
        Frame();
    }
    std::unique_ptr<eng::Window> window;
    kestrel::localSocialSdk* sdk = nullptr;
};

TEST_F(sdkInitTest, TheFirstStartInitialisesAndEveryLaterOneRecordsAnActivation) {
    StartSdk();
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(sdk->activations(), 1) << "the completion callback's activation";
    EXPECT_TRUE(sdk->adNetworkStarted());
    StartSdk();
    StartSdk();
    EXPECT_EQ(sdk->activations(), 3);
}

TEST_F(sdkInitTest, HidingPausesAndShowingGivesBackTheScaleOfBefore) {
    StartSdk();
    struct Case {
        const char* what;
        float before;
        bool byApp;  // the app going to the background instead of the window
    };
    for (const Case& c :
         {Case{"normal speed", 1.f, false}, Case{"a level's own", 0.8f, false},
          Case{"finish slow motion", 0.3f, false}, Case{"background", 0.8f, true}}) {
        eng::Time::timeScale = c.before;
        if (c.byApp) {
            PushApp(SDL_APP_WILLENTERBACKGROUND);
        } else {
            Push(SDL_WINDOWEVENT_HIDDEN);
            Push(SDL_WINDOWEVENT_MINIMIZED);
        }
        EXPECT_EQ(eng::Time::timeScale, 0.f) << c.what;
        Frame();
        if (c.byApp) {
            PushApp(SDL_APP_DIDENTERFOREGROUND);
        } else {
            Push(SDL_WINDOWEVENT_SHOWN);
            Push(SDL_WINDOWEVENT_RESTORED);
        }
        EXPECT_EQ(eng::Time::timeScale, c.before) << c.what;
    }

    // The finish slow motion runs on real time and may set its scale while the game is hidden.
    eng::Time::timeScale = 1.f;
    Push(SDL_WINDOWEVENT_MINIMIZED);
    eng::Time::timeScale = 0.3f;
    Push(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(eng::Time::timeScale, 0.3f) << "the newer scale is kept";
}

TEST_F(sdkInitTest, AMinimisedWindowFreezesTheRaceUntilItIsRestored) {
    StartSdk();
    kestrel::hero* player = Spawn();
    eng::Time::timeScale = 0.9f;  // the level's own
    game->StartPlay();
    Frames(30);
    const auto distance = [player] { return player->_movementContainer->pathDistance; };

    Push(SDL_WINDOWEVENT_MINIMIZED);
    const float hiddenAt = distance();
    Frames(120);
    EXPECT_EQ(distance(), hiddenAt);

    Push(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(eng::Time::timeScale, 0.9f);
    Frames(30);
    EXPECT_GT(distance(), hiddenAt + 1.f);
}

}  // namespace
