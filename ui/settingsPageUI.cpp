/*
 * Each settings press copies the settings in force, alters one field and hands the copy to Change,
 * which applies it through playerSettings and repaints the page. Show reads the settings back
 * instead of relying on the press, so the widgets hold no state of their own. Open returns the
 * page already open or creates one from the template.
 */
#include "ui/settingsPageUI.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/platform/WebBrowser.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/localServicesSO.h"

namespace kestrel {

namespace {
constexpr glm::vec4 kOn{0.24f, 0.8f, 0.3f, 1.f};
constexpr glm::vec4 kOnBase{0.15f, 0.5f, 0.19f, 1.f};
constexpr glm::vec4 kOff{0.5f, 0.5f, 0.5f, 1.f};
constexpr glm::vec4 kOffBase{0.31f, 0.31f, 0.31f, 1.f};
constexpr glm::vec4 kChosen{0.2f, 0.6f, 1.f, 1.f};
constexpr glm::vec4 kNotChosen{0.16f, 0.24f, 0.5f, 1.f};

void Paint(const settingsPageUI::onOffSwitch& s, bool on) {
    if (s.face) s.face->SetColor(on ? kOn : kOff);
    if (s.base) s.base->SetColor(on ? kOnBase : kOffBase);
    if (s.state) s.state->SetText(on ? "ON" : "OFF");
}
}  // namespace

settingsPageUI* settingsPageUI::Open() {
    if (Instance) return Instance;
    return eng::Templates::InstantiateWith<settingsPageUI>(kTemplate);
}

void settingsPageUI::Awake() { Instance = this; }

void settingsPageUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Paints the current settings before the first press.
void settingsPageUI::Start() { Show(); }

void settingsPageUI::Change(playerSettings settings) {
    // The qualified name picks the static function of playerSettings; a plain Change would call
    // this method again without end.
    playerSettings::Change(settings);
    // Must follow the change, because Show reads playerSettings::Current().
    Show();
}

void settingsPageUI::PressSoundButton() {
    // A copy, so the settings in force stay untouched until Change gets it.
    playerSettings s = playerSettings::Current();
    s.sound = !s.sound;
    Change(s);
}

void settingsPageUI::PressMusicButton() {
    playerSettings s = playerSettings::Current();
    s.music = !s.music;
    Change(s);
}

void settingsPageUI::PressVibrationButton() {
    playerSettings s = playerSettings::Current();
    s.vibration = !s.vibration;
    Change(s);
}

void settingsPageUI::PressQuality(playerSettings::quality q) {
    playerSettings s = playerSettings::Current();
    s.graphics = q;
    Change(s);
}

void settingsPageUI::PressLowButton() { PressQuality(playerSettings::quality::low); }
void settingsPageUI::PressMediumButton() { PressQuality(playerSettings::quality::medium); }
void settingsPageUI::PressHighButton() { PressQuality(playerSettings::quality::high); }

void settingsPageUI::PressPrivacyButton() {
    eng::WebBrowser::Open(localServicesSO::Current()->PrivacyPolicyUrl());
}

void settingsPageUI::PressCloseButton() { eng::Destroy(&gameObject()); }

void settingsPageUI::Show() {
    const playerSettings& s = playerSettings::Current();
    Paint(soundSwitch, s.sound);
    Paint(musicSwitch, s.music);
    Paint(vibrationSwitch, s.vibration);
    // The order of the faces must match the values of the quality enum: a value of 1 lights only
    // qualityFaces[1].
    for (size_t i = 0; i < qualityFaces.size(); ++i)
        if (qualityFaces[i])
            qualityFaces[i]->SetColor(static_cast<size_t>(s.graphics) == i ? kChosen : kNotChosen);
}

}  // namespace kestrel
