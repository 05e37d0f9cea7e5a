#pragma once
// The settings page, opened from the start page's gear: sound, music and vibration switches,
// the graphics quality (low, medium, high) and a link to the privacy policy. Every press
// changes playerSettings at once (applied and saved); the page shows what is in force. It lies
// on its own canvas above the pages and goes away when closed.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/playerSettings.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace kestrel {

class settingsPageUI : public eng::Behaviour {
  public:
    static constexpr const char* kTemplate = "Prefabs/UI/SettingsPfb";
    // The open page, or null.
    static inline settingsPageUI* Instance = nullptr;

    struct onOffSwitch {
        eng::Ref<eng::Image> face;
        // The darker edge under the face.
        eng::Ref<eng::Image> base;
        eng::Ref<eng::Text> state;
    };
    onOffSwitch soundSwitch;
    onOffSwitch musicSwitch;
    onOffSwitch vibrationSwitch;
    // Low, medium, high.
    std::array<eng::Ref<eng::Image>, 3> qualityFaces;

    // Opens the page unless it is open; the page, or null without its template.
    static settingsPageUI* Open();

    void PressSoundButton();
    void PressMusicButton();
    void PressVibrationButton();
    void PressLowButton();
    void PressMediumButton();
    void PressHighButton();
    // Opens the privacy policy in the browser.
    void PressPrivacyButton();
    void PressCloseButton();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Change(playerSettings settings);
    void PressQuality(playerSettings::quality q);
    // Paints the switches and the quality buttons from the settings in force.
    void Show();
};

}  // namespace kestrel
