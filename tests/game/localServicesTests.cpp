// The services' settings asset: the shipped one is complete and feels like a real service;
// a wrong value names its file and field and keeps the default.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "services/localServicesSO.h"
#include "tests/common/jsonProblems.h"

using kestrel::localServicesSO;

namespace {

TEST(localServicesAsset, LoadsCleanlyWithAdsUsuallyReadyAndConsentAskedAtFirstStart) {
    // Points at the source tree, so the test reads the settings that ship and not a copy made for
    // tests.
    eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
    // Created before the load, so that problems reported while reading the asset are caught.
    eng::LogCapture log;
    const auto settings = eng::Assets::Load<localServicesSO>(localServicesSO::kAssetName);
    ASSERT_TRUE(settings);
    // The message is built only when the check fails, which means there is at least one line, so
    // front() is never called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(settings->adSdkKey.size(), 86u);
    for (const std::string* id :
         {&settings->interstitialAdUnitId, &settings->rewardedAdUnitId, &settings->bannerAdUnitId})
        EXPECT_EQ(id->size(), 16u);
    // Two equal ids would make interstitial and rewarded ads indistinguishable to the SDK.
    EXPECT_NE(settings->interstitialAdUnitId, settings->rewardedAdUnitId);
    EXPECT_GE(settings->ads.fillRate, 0.8f);
    EXPECT_LT(settings->ads.fillRate, 1.f) << "a real service does not always fill";
    EXPECT_GT(settings->ads.loadLatencyMin, 0.f);
    EXPECT_LE(settings->ads.loadLatencyMax, 3.f);
    EXPECT_EQ(settings->consentDialogState, kestrel::adMediationSdk::consentDialogState::applies);
    EXPECT_FALSE(settings->leaderboard.signInFails);
#ifdef __EMSCRIPTEN__
    // The browser build serves the page beside the game's own.
    EXPECT_EQ(settings->PrivacyPolicyUrl(), settings->privacyPolicyPage);
#else
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(settings->PrivacyPolicyUrl().rfind("file://", 0), 0u);
#endif
    // The page is given relative to the asset root, so it has to exist there whatever form the
    // address takes.
    EXPECT_TRUE(std::filesystem::exists(eng::Assets::Root() / settings->privacyPolicyPage));
}

// A settings text with one wrong value, and the dotted path by which the problem must name it.
struct BadField {
    const char* json;
    const char* field;
};
void PrintTo(const BadField& c, std::ostream* os) { *os << c.json; }

class localServicesBadField : public ::testing::TestWithParam<BadField> {};

// Reads each faulty text into a fresh object and compares it with an untouched one, not with fixed
// numbers, so the test still holds when a default changes. Checking the other fields too shows
// that one bad value does not disturb its neighbours.
TEST_P(localServicesBadField, NamesTheFieldAndKeepsTheDefault) {
    const BadField c = GetParam();
    const localServicesSO defaults;
    localServicesSO read;
    const nlohmann::json json = nlohmann::json::parse(c.json);
    // The reader is told the file name, which it puts in front of the field in its messages.
    eng::JsonReader reader(json, "LocalServices.json");
    read.Read(reader);
    EXPECT_TRUE(Mentions(reader.problems(), std::string("LocalServices.json: ") + c.field))
        << c.json;
    EXPECT_EQ(read.adSdkKey, defaults.adSdkKey);
    EXPECT_EQ(read.rewardedAdUnitId, defaults.rewardedAdUnitId);
    EXPECT_EQ(read.consentDialogState, defaults.consentDialogState);
    EXPECT_FLOAT_EQ(read.ads.fillRate, defaults.ads.fillRate);
    EXPECT_FLOAT_EQ(read.ads.rewardedLength, defaults.ads.rewardedLength);
    EXPECT_EQ(read.leaderboard.signInFails, defaults.leaderboard.signInFails);
}

// The cases mix wrong types with wrong values. A fill rate of 1.5 and a length of -1 are numbers
// but out of range, "most" is not a number at all, and 1 is not accepted as true for signInFails.
INSTANTIATE_TEST_SUITE_P(
    Fields, localServicesBadField,
    ::testing::Values(BadField{R"({"adSdkKey": "short"})", "adSdkKey"},
                      BadField{R"({"rewardedAdUnitId": "F5C65BF07695240D"})", "rewardedAdUnitId"},
                      BadField{R"({"rewardedAdUnitId": 12})", "rewardedAdUnitId"},
                      BadField{R"({"consentDialogState": "maybe"})", "consentDialogState"},
                      BadField{R"({"ads": {"fillRate": 1.5}})", "ads.fillRate"},
                      BadField{R"({"ads": {"rewardedLength": -1}})", "ads.rewardedLength"},
                      BadField{R"({"ads": {"fillRate": "most"}})", "ads.fillRate"},
                      BadField{R"({"leaderboard": {"signInFails": 1}})",
                               "leaderboard.signInFails"}));

}  // namespace
