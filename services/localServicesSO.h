#pragma once
// The settings of the services the game talks to ("LocalServices"): the ad account's key and
// ad units, and how the local stand-ins for the outside SDKs behave (ad fill rate and latency,
// the consent dialog, leaderboard sign-in). A phone build keeps the account values and ignores
// the rest. Tests and tools may put another file in its place with --services FILE.
#include <cstdint>
#include <memory>
#include <string>

#include "services/adMediationSdk.h"

namespace eng {
class JsonReader;
}

namespace kestrel {

struct localAdsSettings {
    // Share of ad loads that get an ad; the rest fail with "no fill".
    float fillRate = 0.9f;
    // A load takes a time drawn from this range (real seconds).
    float loadLatencyMin = 0.4f;
    float loadLatencyMax = 1.5f;
    // Share of shown ads that then fail to display.
    float displayFailRate = 0.02f;
    // Real seconds before the SDK reports that it has started.
    float initLatency = 0.3f;
    // Real seconds before an interstitial can be closed.
    float interstitialCloseWait = 3.f;
    // Real seconds a rewarded ad must be watched for its reward.
    float rewardedLength = 5.f;
    // Real seconds a banner waits before loading again after a failed load.
    float bannerRetryDelay = 10.f;

    void Read(eng::JsonReader& r);
};

struct localLeaderboardSettings {
    // The player's sign-in to the leaderboard service is refused.
    bool signInFails = false;

    void Read(eng::JsonReader& r);
};

struct localServicesSO {
    static constexpr const char* kAssetName = "LocalServices";

    // The ad account: an 86-character key, ad units of 16 lowercase hexadecimal digits.
    std::string adSdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    // The privacy policy page: a web address, or a file in the assets folder.
    std::string privacyPolicyPage = "privacy.html";
    // What the local ad SDK's configuration says about consent at start-up.
    adMediationSdk::consentDialogState consentDialogState =
        adMediationSdk::consentDialogState::applies;
    localAdsSettings ads;
    localLeaderboardSettings leaderboard;

    // The settings in force: the file named by --services when given, else the asset. Falls
    // back to the defaults above (with a warning) when neither can be read.
    static std::shared_ptr<const localServicesSO> Current();
    // Puts these settings in force until the next call (tests); null goes back to the file.
    static void Use(std::shared_ptr<const localServicesSO> settings);
    // Registers --services; call before the app parses its flags.
    static void AddFlags();

    // privacyPolicyPage as an address a browser opens.
    std::string PrivacyPolicyUrl() const;

    void Read(eng::JsonReader& r);
};

}  // namespace kestrel
