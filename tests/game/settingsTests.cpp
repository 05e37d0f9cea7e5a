// The player's settings: the file's round trip, a damaged file giving way to the defaults with
// the damaged one kept beside it, and the settings page changing each setting at once (sound,
// music, vibration, the renderer's preset), saving it and showing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/platform/WebBrowser.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/playerSettings.h"
#include "levelPagesFixture.h"
#include "scenes/settingsPageTemplate.h"
#include "scenes/startPageTemplate.h"
#include "services/hapticManager.h"
#include "services/hapticPlugin.h"
#include "ui/settingsPageUI.h"

namespace {

using kestrel::playerSettings;
using quality = playerSettings::quality;

// Tests the player's settings at two levels. The file tests put text in the save folder, call Load
// or Save, and compare the returned value, the raw file and the number of warnings. The page tests
// start a level, tap the real buttons, and after each tap compare the current settings with the
// audio, the haptic plug-in, the renderer, the labels and the file. Checks of the file drain the
// queued writes first. The page fixture installs a haptic plug-in and a browser opener that
// outlive a single call, so its TearDown has to remove them.
class settingsFile : public saveFolderTest {
  protected:
    std::filesystem::path Path() const { return folder / playerSettings::kFileName; }
    // The fallback text keeps a missing file distinct from an empty one, which matters because one
    // damaged case is the empty file.
    std::string Text(const std::filesystem::path& path) const {
        eng::Files::DrainWrites();
        return eng::Files::ReadAll(path).value_or("<missing>");
    }
    // Draining first keeps an earlier queued save from landing on top of this text. Binary mode
    // leaves line ends alone, so the kept copy can be compared byte for byte, and the temporary
    // stream closes the file before Load opens it.
    void Write(const std::string& text) const {
        eng::Files::DrainWrites();
        std::ofstream(Path(), std::ios::binary) << text;
    }
    int Warnings() const {
        int count = 0;
        // rfind with position 0 can match only at the start of the line, so this is a prefix test;
        // its result adds 0 or 1.
        for (const std::string& line : log.lines()) count += line.rfind("warning: ", 0) == 0;
        return count;
    }
};

TEST_F(settingsFile, RoundTripsEveryValueAndAMissingFileStartsFromTheDefaults) {
    EXPECT_EQ(playerSettings::Load(Path()), playerSettings{});
    EXPECT_EQ(Text(Path()), playerSettings{}.ToJson()) << "the defaults are written";
    // The line above would still pass if ToJson changed its layout; this literal pins the layout
    // itself.
    EXPECT_EQ(Text(Path()),
              "{\n  \"sound\": true,\n  \"music\": true,\n  \"vibration\": true,\n"
              "  \"graphics\": \"MEDIUM\"\n}\n");

    // No row equals the defaults, so a Load that fell back to them would be caught.
    const std::vector<playerSettings> cases = {
        {false, false, false, quality::low},
        {true, false, true, quality::high},
        {false, true, false, quality::medium},
    };
    for (const playerSettings& s : cases) {
        playerSettings::Save(Path(), s);
        EXPECT_EQ(playerSettings::Load(Path()), s) << s.ToJson();
    }
    // Keys written by another version: what is missing keeps its default, the rest is ignored.
    Write(R"({"music": false, "language": "fr"})");
    EXPECT_EQ(playerSettings::Load(Path()), (playerSettings{true, false, true, quality::medium}));
    // Covers the whole test: a missing file, a missing key and an unknown key all pass without a
    // warning.
    EXPECT_EQ(Warnings(), 0);
}

// name becomes the end of the test's name, so it must be unique and made of letters and digits.
// problem is only a part of the expected warning.
struct damagedCase {
    const char* name;
    std::string text;
    const char* problem;
};

// settingsFile already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class damagedSettings : public settingsFile, public ::testing::WithParamInterface<damagedCase> {};

TEST_P(damagedSettings, GivesTheDefaultsAndKeepsTheFileBesideWithOneWarning) {
    const damagedCase& c = GetParam();
    Write(c.text);
    EXPECT_EQ(playerSettings::Load(Path()), playerSettings{});
    EXPECT_EQ(Text(folder / "settings.json.bad-1"), c.text) << "kept as it was";
    EXPECT_EQ(Text(Path()), playerSettings{}.ToJson()) << "the defaults in its place";
    ASSERT_EQ(Warnings(), 1);
    EXPECT_TRUE(log.Contains(c.problem)) << log.lines().back();
    EXPECT_TRUE(log.Contains("kept it as settings.json.bad-1")) << log.lines().back();

    // A second damaged file never replaces the first one kept.
    Write(c.text);
    // The first Load left the defaults in place, so the damaged text was written again; this Load
    // has to pick the next free number.
    playerSettings::Load(Path());
    EXPECT_EQ(Text(folder / "settings.json.bad-1"), c.text);
    EXPECT_EQ(Text(folder / "settings.json.bad-2"), c.text);
}

// The list is valid JSON but not an object, and the number 0 is not taken as false. The tooLarge
// text is 5002 bytes of valid JSON, an empty object after spaces, so only its size can get it
// refused.
INSTANTIATE_TEST_SUITE_P(
    cases, damagedSettings,
    ::testing::Values(damagedCase{"empty", "", "is not a JSON object"},
                      damagedCase{"garbage", "sound=off\n", "is not a JSON object"},
                      damagedCase{"truncated", "{\"sound\": false, \"mus", "is not a JSON object"},
                      damagedCase{"list", "[true, false]", "is not a JSON object"},
                      damagedCase{"wrongSwitch", R"({"sound": "off"})",
                                  "\"sound\" that is not true or false"},
                      damagedCase{"numberSwitch", R"({"vibration": 0})",
                                  "\"vibration\" that is not true or false"},
                      damagedCase{"unknownQuality", R"({"graphics": "ULTRA"})",
                                  "\"graphics\" that is not LOW, MEDIUM or HIGH"},
                      damagedCase{"tooLarge", std::string(5000, ' ') + "{}", "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

// Records what the haptic plug-in is told.
class flagHaptics : public kestrel::hapticPlugin {
  public:
    void SetHapticsActive(bool active) override { active_ = active; }
    bool hapticsActive() const override { return active_; }
    void LightImpact() override {}
    void HeavyImpact() override {}
    void Success() override {}
    void Failure() override {}

  private:
    // Starts on, like the default vibration setting, so the first switch to off is a real change.
    bool active_ = true;
};

class settingsPage : public levelPagesTest {
  protected:
    void SetUp() override {
        levelPagesTest::SetUp();
        auto haptics = std::make_unique<flagHaptics>();
        // The plain pointer has to be taken before std::move empties the local variable. From then
        // on the plug-in slot owns the object and the test only looks at it.
        this->haptics = haptics.get();
        kestrel::hapticPlugin::Install(std::move(haptics));
        renderer = &world.GetOrCreateSystem<eng::Renderer>();
        eng::WebBrowser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener captures this, so it must not stay installed once the fixture is gone.
        eng::WebBrowser::SetOpener({});
        kestrel::hapticPlugin::Install(nullptr);
        levelPagesTest::TearDown();
    }
    // Reads the file and not Current(), so it shows what was saved rather than what is in memory.
    playerSettings Saved() {
        eng::Files::DrainWrites();
        return playerSettings::Load(folder / playerSettings::kFileName);
    }
    std::string SwitchText(const char* name) {
        eng::GameObject* button = Find(name);
        auto* text = button ? button->GetComponentInChildren<eng::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }

    flagHaptics* haptics = nullptr;
    eng::Renderer* renderer = nullptr;
    std::vector<std::string> opened;
};

TEST_F(settingsPage, EachPressAppliesAtOnceIsSavedAndShown) {
    StartLevel();
    TapOn(kestrel::startPageTemplate::kSettingsButton);
    ASSERT_NE(kestrel::settingsPageUI::Instance, nullptr) << "the gear opens the page";
    Frame();
    EXPECT_EQ(SwitchText(kestrel::settingsPageTemplate::kSoundButton), "ON");

    eng::Audio& audio = eng::Audio::Get();
    // expected is the full state after the press, not just the setting that changed. The presses
    // build on each other, so moving or adding one changes the rows after it: sound goes off in
    // the first row and stays off until the sixth.
    struct press {
        const char* button;
        playerSettings expected;
    };
    const std::vector<press> presses = {
        {kestrel::settingsPageTemplate::kSoundButton, {false, true, true, quality::medium}},
        {kestrel::settingsPageTemplate::kMusicButton, {false, false, true, quality::medium}},
        {kestrel::settingsPageTemplate::kVibrationButton, {false, false, false, quality::medium}},
        {kestrel::settingsPageTemplate::kQualityButtons[0], {false, false, false, quality::low}},
        {kestrel::settingsPageTemplate::kQualityButtons[2], {false, false, false, quality::high}},
        {kestrel::settingsPageTemplate::kSoundButton, {true, false, false, quality::high}},
        {kestrel::settingsPageTemplate::kVibrationButton, {true, false, true, quality::high}},
        {kestrel::settingsPageTemplate::kQualityButtons[1], {true, false, true, quality::medium}},
    };
    for (const press& p : presses) {
        TapOn(p.button);
        const playerSettings& now = playerSettings::Current();
        EXPECT_EQ(now, p.expected) << p.button;
        EXPECT_EQ(audio.soundEnabled(), p.expected.sound) << p.button;
        EXPECT_EQ(audio.musicEnabled(), p.expected.music) << p.button;
        EXPECT_EQ(haptics->hapticsActive(), p.expected.vibration) << p.button;
        EXPECT_EQ(renderer->preset(), playerSettings::Preset(p.expected.graphics)) << p.button;
        EXPECT_EQ(SwitchText(kestrel::settingsPageTemplate::kSoundButton),
                  p.expected.sound ? "ON" : "OFF");
        EXPECT_EQ(SwitchText(kestrel::settingsPageTemplate::kVibrationButton),
                  p.expected.vibration ? "ON" : "OFF");
        EXPECT_EQ(Saved(), p.expected) << p.button;
    }

    TapOn(kestrel::settingsPageTemplate::kPrivacyLink);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("privacy"), std::string::npos) << opened[0];
    EXPECT_EQ(playerSettings::Current(), presses.back().expected) << "the link changes nothing";

    TapOn(kestrel::settingsPageTemplate::kCloseButton);
    Frame();
    EXPECT_EQ(kestrel::settingsPageUI::Instance, nullptr);
    EXPECT_TRUE(ui->startPageObj->activeSelf());
}

TEST_F(settingsPage, ALevelSceneStartsWithTheSettingsInForce) {
    playerSettings::Change({false, false, false, quality::low});
    StartLevel();
    // Something switched the plug-in on meanwhile; the level's haptic manager switches it off.
    haptics->SetHapticsActive(true);
    eng::GameObject::Create("Haptics")->AddComponent<kestrel::hapticManager>();
    Frame();
    EXPECT_FALSE(haptics->hapticsActive());
    EXPECT_FALSE(eng::Audio::Get().soundEnabled());
    // A restart reads them back from the file.
    playerSettings::Use({});
    // Use has just put the defaults in memory, so the switches off and the low quality expected
    // below can only come from the file.
    playerSettings::LoadCurrent();
    EXPECT_EQ(playerSettings::Current(), (playerSettings{false, false, false, quality::low}));
    EXPECT_EQ(renderer->preset(), eng::RenderPreset::Low());
}

}  // namespace
