/*
 * Builds the settings dialog in code and makes it available under settingsPageUI::kTemplate.
 * Register hands Build to eng::Templates, so it has to run before the page is asked for by that
 * name. Build makes a root under the given parent, lays a dialog sheet on it and adds the
 * settingsPageUI, then fills the sheet from top to bottom. Presses go to methods of that
 * component, and the images and texts it needs later are stored in its fields, which is why it is
 * added before the first row.
 */
#include "scenes/settingsPageTemplate.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/uiKit.h"
#include "ui/settingsPageUI.h"

namespace kestrel {

namespace {
using Icon = eng::SpriteShapes::Icon;
using Press = void (settingsPageUI::*)();
constexpr glm::vec2 kSheetSize{940, 1500};
constexpr glm::vec4 kRowTint{0.16f, 0.24f, 0.5f, 1.f};
constexpr glm::vec4 kMuted{0.7f, 0.76f, 0.92f, 1.f};
constexpr glm::vec4 kLink{0.55f, 0.78f, 1.f, 1.f};

// A row with its name on the left and an ON/OFF button on the right.
settingsPageUI::onOffSwitch Row(settingsPageUI& page, eng::Transform& sheet, float y,
                                const char* caption, const char* buttonName, Press press) {
    // Offsets count from the band's centre: the caption covers -390 to 110 and the button 150 to
    // 390, inside a band that ends at 420 on either side.
    eng::Image* band = uiKit::Panel("Row", sheet, uiKit::kCentre, {0, y}, {840, 150}, kRowTint, 40);
    eng::Text* name = uiKit::Label("Caption", band->transform(), uiKit::kCentre, {-140, 0},
                                   {500, 100}, caption, 64);
    name->SetAlignment(eng::TextAlignment::MiddleLeft);
    eng::Button* button = uiKit::Button(buttonName, band->transform(), uiKit::kCentre, {270, 0},
                                        {240, 110}, uiKit::kGreen, "ON", 60);
    button->onClick.Subscribe(&page, press);
    // If the button's root has no child named "Base", the switch is returned with a null second
    // image, so code using that field must allow for null.
    eng::Transform* base = uiKit::RootOf(*button).transform().Find("Base");
    return {button->GetComponent<eng::Image>(),
            base ? base->gameObject().GetComponent<eng::Image>() : nullptr,
            button->GetComponentInChildren<eng::Text>()};
}

eng::GameObject* Build(eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("Settings Page", parent);
    eng::Transform& sheet =
        uiKit::Dialog(*root, settingsPageTemplate::kSortingOrder, kSheetSize, "SETTINGS");
    auto* page = root->AddComponent<settingsPageUI>();

    // Rows are 150 tall and 170 apart, which leaves 20 between them. A fourth row at -60 would run
    // into the GRAPHICS caption at -50.
    page->soundSwitch = Row(*page, sheet, 450, "SOUND", settingsPageTemplate::kSoundButton,
                            &settingsPageUI::PressSoundButton);
    page->musicSwitch = Row(*page, sheet, 280, "MUSIC", settingsPageTemplate::kMusicButton,
                            &settingsPageUI::PressMusicButton);
    page->vibrationSwitch =
        Row(*page, sheet, 110, "VIBRATION", settingsPageTemplate::kVibrationButton,
            &settingsPageUI::PressVibrationButton);

    uiKit::Label("Graphics Caption", sheet, uiKit::kCentre, {0, -50}, {840, 80}, "GRAPHICS", 56,
                 kMuted);
    constexpr const char* kQualityNames[] = {"LOW", "MEDIUM", "HIGH"};
    constexpr Press kQualityPresses[] = {&settingsPageUI::PressLowButton,
                                         &settingsPageUI::PressMediumButton,
                                         &settingsPageUI::PressHighButton};
    // The page's array sets the count, while names, captions and handlers come from tables of
    // three, so the array must not outgrow them. Index 0 is LOW, 1 MEDIUM and 2 HIGH, at x = -280,
    // 0 and 280; buttons 260 wide leave gaps of 20.
    for (size_t i = 0; i < page->qualityFaces.size(); ++i) {
        eng::Button* button =
            uiKit::Button(settingsPageTemplate::kQualityButtons[i], sheet, uiKit::kCentre,
                          {-280.f + 280.f * static_cast<float>(i), -170}, {260, 130}, kRowTint,
                          kQualityNames[i], 52);
        button->onClick.Subscribe(page, kQualityPresses[i]);
        page->qualityFaces[i] = button->GetComponent<eng::Image>();
    }

    // A link, not a button: light blue underlined text on the sheet.
    eng::Button* link = uiKit::Button(settingsPageTemplate::kPrivacyLink, sheet, uiKit::kCentre,
                                      {0, -360}, {780, 100}, {0, 0, 0, 0}, "PRIVACY POLICY", 50);
    if (auto* text = link->GetComponentInChildren<eng::Text>()) text->SetColor(kLink);
    // The underline lies within the link's area, so it is taken out of hit testing to let taps
    // there reach the link.
    uiKit::Panel("Underline", link->transform(), uiKit::kCentre, {0, -32}, {440, 5}, kLink, 2)
        ->SetRaycastTarget(false);
    link->onClick.Subscribe(page, &settingsPageUI::PressPrivacyButton);

    uiKit::Button(settingsPageTemplate::kCloseButton, sheet, uiKit::kCentre, {0, -590}, {520, 160},
                  uiKit::kGreen, "DONE", 80)
        ->onClick.Subscribe(page, &settingsPageUI::PressCloseButton);
    eng::Button* cross = uiKit::Button("Settings Close Cross", sheet, uiKit::kTopRight, {-80, -80},
                                       {120, 120}, uiKit::kRed, nullptr, 0);
    uiKit::Icon("Cross", cross->transform(), {0, 0}, 70, Icon::Cross);
    // The cross shares its handler with DONE, so both ways out close the page alike.
    cross->onClick.Subscribe(page, &settingsPageUI::PressCloseButton);
    return root;
}
}  // namespace

void settingsPageTemplate::Register() {
    eng::Templates::Register(settingsPageUI::kTemplate, Build);
}

}  // namespace kestrel
