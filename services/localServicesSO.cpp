/*
 * Finds, checks and holds the one settings object in force. Current returns the held object if
 * there is one; otherwise it loads the flagged file or the asset, falls back to defaults and holds
 * the result for later calls. Reading goes field by field, so a value that fails its check costs
 * only that field. Settings are shared as pointers to const, so a caller can keep using an object
 * after Use has replaced it.
 */
#include "services/localServicesSO.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace kestrel {

namespace {

constexpr size_t kSdkKeyLength = 86;
constexpr size_t kAdUnitIdLength = 16;

// The static lives in a function so that it is constructed on first use. Null means that no
// settings have been chosen yet.
std::shared_ptr<const localServicesSO>& Override() {
    static std::shared_ptr<const localServicesSO> settings;
    return settings;
}

// The character is taken as unsigned because isalnum is undefined for the negative values a plain
// char can have.
bool IsSdkKey(const std::string& s) {
    return s.size() == kSdkKeyLength && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '-' || c == '_';
           });
}

// Uppercase digits are refused: "0123456789abcdef" passes, "0123456789ABCDEF" does not.
bool IsAdUnitId(const std::string& s) {
    return s.size() == kAdUnitIdLength && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

// A text field that must have a given form; a value of another form keeps the default.
void ReadShaped(eng::JsonReader& r, std::string_view key, std::string& out,
                bool (*valid)(const std::string&), std::string_view form) {
    // Read into a local first, so the default in out survives until the new text has passed its
    // check.
    std::string value;
    if (!r.Require(key, value)) return;
    if (valid(value))
        out = value;
    else
        r.Warn(key, std::string("is not ") + std::string(form));
}

// A share in [0, 1] or a duration >= 0; a value outside keeps the default.
void ReadBounded(eng::JsonReader& r, std::string_view key, float& out, float max) {
    // Both ends are allowed: with a max of 1, a value of 1 is taken, while 1.2 leaves out
    // unchanged and adds a warning.
    float value = out;
    if (!r.Get(key, value)) return;
    if (value >= 0.f && value <= max)
        out = value;
    else
        r.Warn(key, "is out of range");
}

// The upper limit, in seconds, for every duration read below.
constexpr float kAnyDuration = 3600.f;

std::shared_ptr<const localServicesSO> FromFile(const std::filesystem::path& path) {
    // Null is returned only for a file that cannot be read or is not a JSON object. Problems in
    // single fields are logged, and the settings are still used.
    const auto text = eng::Files::ReadAll(path);
    if (!text) {
        eng::LogWarning("services settings '" + path.string() + "' cannot be read");
        return nullptr;
    }
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        eng::LogWarning("services settings '" + path.string() + "' is not a JSON object");
        return nullptr;
    }
    auto settings = std::make_shared<localServicesSO>();
    eng::JsonReader reader(json, path.filename().string());
    settings->Read(reader);
    eng::LogProblems(reader.problems());
    return settings;
}

}  // namespace

void localAdsSettings::Read(eng::JsonReader& r) {
    ReadBounded(r, "fillRate", fillRate, 1.f);
    ReadBounded(r, "loadLatencyMin", loadLatencyMin, kAnyDuration);
    ReadBounded(r, "loadLatencyMax", loadLatencyMax, kAnyDuration);
    // Checked once both ends are read, since a file may set only one. A minimum of 2 with the
    // default maximum of 1.5 raises the maximum to 2, so the range never runs backwards.
    if (loadLatencyMax < loadLatencyMin) {
        r.Warn("loadLatencyMax", "is below loadLatencyMin");
        loadLatencyMax = loadLatencyMin;
    }
    ReadBounded(r, "displayFailRate", displayFailRate, 1.f);
    ReadBounded(r, "initLatency", initLatency, kAnyDuration);
    ReadBounded(r, "interstitialCloseWait", interstitialCloseWait, kAnyDuration);
    ReadBounded(r, "rewardedLength", rewardedLength, kAnyDuration);
    ReadBounded(r, "bannerRetryDelay", bannerRetryDelay, kAnyDuration);
}

void localLeaderboardSettings::Read(eng::JsonReader& r) { r.Get("signInFails", signInFails); }

void localServicesSO::Read(eng::JsonReader& r) {
    ReadShaped(r, "adSdkKey", adSdkKey, IsSdkKey, "86 letters, digits, '-' or '_'");
    ReadShaped(r, "interstitialAdUnitId", interstitialAdUnitId, IsAdUnitId,
               "16 lowercase hexadecimal digits");
    ReadShaped(r, "rewardedAdUnitId", rewardedAdUnitId, IsAdUnitId,
               "16 lowercase hexadecimal digits");
    ReadShaped(r, "bannerAdUnitId", bannerAdUnitId, IsAdUnitId, "16 lowercase hexadecimal digits");
    r.Get("privacyPolicyPage", privacyPolicyPage);
    std::string consent;
    // A text that matches none of the three names leaves the default state in place.
    if (r.Get("consentDialogState", consent)) {
        if (consent == "unknown")
            consentDialogState = adMediationSdk::consentDialogState::unknown;
        else if (consent == "applies")
            consentDialogState = adMediationSdk::consentDialogState::applies;
        else if (consent == "doesNotApply")
            consentDialogState = adMediationSdk::consentDialogState::doesNotApply;
        else
            r.Warn("consentDialogState", "is not \"unknown\", \"applies\" or \"doesNotApply\"");
    }
    r.Get("ads", ads);
    r.Get("leaderboard", leaderboard);
}

std::shared_ptr<const localServicesSO> localServicesSO::Current() {
    // Settings given to Use come first, even over the command-line flag.
    if (Override()) return Override();
    std::shared_ptr<const localServicesSO> settings =
        eng::App::Has("services") ? FromFile(eng::App::Value("services"))
                                  : eng::Assets::Load<localServicesSO>(kAssetName);
    if (!settings) {
        // The defaults are then held like loaded settings, so a failed load is not tried again on
        // each call.
        eng::LogWarning("services run on their default settings");
        settings = std::make_shared<localServicesSO>();
    }
    // Read once for the run: every scene sees the same services.
    Override() = settings;
    return settings;
}

// Null empties the holder, and the next Current loads afresh.
void localServicesSO::Use(std::shared_ptr<const localServicesSO> settings) {
    Override() = std::move(settings);
}

void localServicesSO::AddFlags() {
    eng::App::AddFlag("services", "FILE.json",
                      "settings of the local ad, consent and leaderboard services");
}

std::string localServicesSO::PrivacyPolicyUrl() const {
    // Text containing "://" counts as a full web address and is returned unchanged.
    if (privacyPolicyPage.find("://") != std::string::npos) return privacyPolicyPage;
#ifdef __EMSCRIPTEN__
    // A browser cannot open a file inside the game's data package: the build serves the page
    // beside the game's own, and an address relative to that one opens it.
    return privacyPolicyPage;
#else
    const std::filesystem::path page =
        std::filesystem::absolute(eng::Assets::Root() / privacyPolicyPage);
    return "file://" + page.generic_string();
#endif
}

}  // namespace kestrel
