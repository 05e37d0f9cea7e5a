// The privacy window of the first start, in the real start-up scene: shown only when the ad
// SDK says consent rules apply and the player has not accepted yet; its link opens the policy
// without changing anything; accepting, by a tap, gives consent, saves it and loads the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/input/Input.h"
#include "engine/platform/WebBrowser.h"
#include "engine/ui/RectTransform.h"
#include "game/loading.h"
#include "game/myData.h"
#include "saveFolderTest.h"
#include "scenes/privacyWindowTemplate.h"
#include "scenes/sceneCatalog.h"
#include "services/adsManager.h"
#include "services/localAdMediationSdk.h"
#include "services/localServicesSO.h"
#include "servicesSettingsScope.h"

namespace {

using consent = servicesSettingsScope::consent;

// Plays the first start through the real loading scene and follows the player's consent from the
// window to the SDK, the save file and the next scene. The browser is replaced by a recorder, and
// the level by an empty scene whose name shows that loading has happened. Each test fixes the
// consent rules before loading the scene, then steps frames of 1/60 s. Buttons are tapped at their
// screen position, so layout and input take part as well.
class privacyWindow : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
        // Registered after the catalog with a builder that creates nothing, as the tests only look
        // at the active scene's name.
        eng::Scenes::Register("Level 1", [] {});
        // Returning true reports the page as opened. The lambda holds this fixture, so TearDown
        // must clear it before the fixture goes away.
        eng::WebBrowser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        eng::WebBrowser::SetOpener({});
        saveFolderTest::TearDown();
    }
    void Seconds(float s) {
        // The small tolerance keeps float rounding from adding a frame: 0.1 s gives 6 frames, not
        // 7.
        for (float t = 0.f; t < s - 1e-4f; t += 1.f / 60.f) Frame();
    }
    // Null until the loading component exists, which Shown() treats as not shown.
    static eng::GameObject* Window() {
        return kestrel::loading::Instance ? kestrel::loading::Instance->privacyObj.get() : nullptr;
    }
    static bool Shown() { return Window() && Window()->activeSelf(); }
    // Needs a live window, so check Shown() first. A failed ASSERT leaves only this helper, not
    // the calling test.
    void TapOnCard(const std::string& name) {
        eng::Transform* card = Window()->transform().Find(kestrel::privacyWindowTemplate::kCard);
        ASSERT_TRUE(card);
        eng::Transform* widget = card->Find(name);
        ASSERT_TRUE(widget) << name;
        eng::Input::InjectTap(eng::RectTransform::Of(widget->gameObject()).screenCenter());
        Frame();
    }
    // A save that cannot be parsed reads as a default record.
    kestrel::myData Saved() const {
        return kestrel::myData::FromJson(ReadSave(), {}, "test").value_or(kestrel::myData{});
    }
    static bool SdkHasConsent() {
        auto* sdk =
            dynamic_cast<kestrel::localAdMediationSdk*>(kestrel::adsManager::Instance->_sdk);
        return sdk && sdk->hasUserConsent();
    }

    std::vector<std::string> opened;
};

TEST_F(privacyWindow, AtTheFirstStartItWaitsForTheAcceptButtonThenTheLevelLoads) {
    const servicesSettingsScope rules(consent::applies);
    world.LoadNow("Loading");
    Frame();
    EXPECT_FALSE(Shown()) << "not before the ad SDK has said consent rules apply";
    Seconds(1.f);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(log.Contains("GDPR ACTIVATE PRIVACY"));
    Seconds(5.f);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Loading") << "it waits for the player";

    TapOnCard("Privacy Link");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kestrel::localServicesSO::Current()->PrivacyPolicyUrl());
    EXPECT_NE(opened[0].find("privacy.html"), std::string::npos);
    EXPECT_TRUE(Shown()) << "the link changes nothing in the game";
    EXPECT_FALSE(Saved().privacy);

    TapOnCard(kestrel::privacyWindowTemplate::kAcceptButton);
    EXPECT_TRUE(Saved().privacy) << "saved at once";
    EXPECT_TRUE(SdkHasConsent());
    // Each tap takes one frame, so the checks below fall about 0.12 s and 0.32 s after the first
    // press, on either side of the 0.2 s wait.
    TapOnCard(kestrel::privacyWindowTemplate::kAcceptButton);  // a second press in the wait
    Seconds(0.1f);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Loading") << "0.2 s after the press";
    Seconds(0.2f);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Level 1");
    int requests = 0;
    for (const std::string& line : log.lines())
        requests += line.find("LOADING ml") != std::string::npos;
    EXPECT_EQ(requests, 1) << "the level is asked for once";
}

TEST_F(privacyWindow, OnceAcceptedLaterStartsNeverShowItOrAskTheSdk) {
    const servicesSettingsScope rules(consent::applies);
    // The save must be in place before the scene loads, and the replaced text must match the
    // profile's spelling exactly, without spaces.
    WriteSave(Replaced(kestrel::sceneCatalog::kNewPlayerProfile, "\"privacy\":false",
                       "\"privacy\":true"));
    world.LoadNow("Loading");
    Frame();
    EXPECT_FALSE(log.Contains("GDPR"));
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), "Level 1");
}

TEST_F(privacyWindow, WhereConsentRulesDoNotApplyTheLevelLoadsWithoutIt) {
    const servicesSettingsScope rules(consent::doesNotApply);
    world.LoadNow("Loading");
    Seconds(1.f);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Level 1");
    EXPECT_TRUE(log.Contains("GDPR LOAD SCENE"));
    EXPECT_FALSE(log.Contains("GDPR ACTIVATE PRIVACY"));
    // Skipping the window must not be stored as an acceptance.
    EXPECT_FALSE(Saved().privacy) << "nothing was accepted";

    // Back in the start-up scene: the SDK has already said so, the level loads at once.
    world.LoadNow("Loading");
    // Two frames are enough here, where the first visit was given a whole second for the SDK's
    // answer.
    Frame();
    Frame();
    EXPECT_TRUE(log.Contains("GDPR INIT True"));
    EXPECT_EQ(eng::Scenes::ActiveName(), "Level 1");
}

}  // namespace
