#pragma once
// The settings page ("Prefabs/UI/SettingsPfb"): a dimmed backdrop and a sheet with the title,
// three on/off rows (sound, music, vibration), the graphics quality as three buttons, the
// privacy policy link and the close buttons, on its own canvas above the pages.
namespace kestrel {

class settingsPageTemplate {
  public:
    // Above every page of a level scene.
    static constexpr int kSortingOrder = 100;
    static constexpr const char* kSoundButton = "Sound Switch";
    static constexpr const char* kMusicButton = "Music Switch";
    static constexpr const char* kVibrationButton = "Vibration Switch";
    static constexpr const char* kQualityButtons[3] = {"Low Button", "Medium Button",
                                                       "High Button"};
    static constexpr const char* kPrivacyLink = "Privacy Link";
    static constexpr const char* kCloseButton = "Settings Close Button";

    static void Register();
};

}  // namespace kestrel
