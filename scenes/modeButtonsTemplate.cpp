/*
 * Builds the row of three mode buttons and returns the panel component that handles their clicks.
 * A local table describes each button, and one loop turns an entry into a button, icon, key badge
 * and caption, then records it in the panel's state list. Icons are registered by name in the
 * sprite catalogue with a function that renders them from the vehicle's parts, so a rebuilt row
 * reuses the existing registration.
 */
#include "scenes/modeButtonsTemplate.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CatalogSprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCatalog.h"
#include "scenes/adTemplates.h"
#include "scenes/modelIcon.h"
#include "scenes/uiKit.h"
#include "ui/buttonsPanelUI.h"

namespace kestrel {

namespace {
using glm::vec3;
using glm::vec4;
using Mode = gameplayManager::HeroLevelState;

// The panel is placed by its centre, so Build adds half of this to kAboveBanner to put the lower
// edge exactly there.
constexpr float kPanelHeight = 320.f;
// The row, captions included, stays clear of the banner shown during the race.
constexpr float kAboveBanner = adTemplates::kBannerHeight + 30.f;

// One button's data. The caption also forms the sprite's name, so it must differ between entries;
// upgrade and skin are template names of the parts drawn together, and view is the direction they
// are drawn from.
struct ModeLook {
    const char* name;
    const char* caption;
    const char* key;
    const char* upgrade;
    const char* skin;
    vec3 view;
    void (buttonsPanelUI::*press)();
};
}  // namespace

buttonsPanelUI* modeButtonsTemplate::Build(eng::Transform& canvas) {
    eng::GameObject* root =
        uiKit::Widget("Buttons Panel", canvas, uiKit::kBottom, {0, kPanelHeight / 2 + kAboveBanner},
                      {1000, kPanelHeight});
    auto* panel = root->AddComponent<buttonsPanelUI>();
    // The order matters: the index is cast to the mode and picks the slot in allHeroStates, so it
    // must follow the order of HeroLevelState.
    const std::array<ModeLook, 3> looks{
        ModeLook{"Bike Button",
                 "BIKE",
                 "1",
                 "Prefabs/Bike/Wheels1",
                 "Prefabs/Bike/BodyBlue",
                 {1.f, -0.35f, 0.3f},
                 &buttonsPanelUI::PressBikeButton},
        ModeLook{"Surf Button",
                 "SURF",
                 "2",
                 "Prefabs/Surf/Fins1",
                 "Prefabs/Surf/BodyWave",
                 {1.f, -0.6f, 0.45f},
                 &buttonsPanelUI::PressSurfButton},
        ModeLook{"Glider Button",
                 "GLIDER",
                 "3",
                 "Prefabs/Glider/Wings1",
                 // A bold sail reads on the white face; the pale sky one faded into it.
                 "Prefabs/Glider/BodyEmber",
                 {0.55f, -0.6f, 1.f},
                 &buttonsPanelUI::PressGliderButton},
    };
    for (size_t i = 0; i < looks.size(); ++i) {
        const ModeLook& look = looks[i];
        // Gives -300, 0 and 300, centred for three entries; a fourth would sit off balance at 600.
        const float x = -300.f + 300.f * static_cast<float>(i);
        eng::Button* button =
            uiKit::Button(look.name, root->transform(), uiKit::kCentre, {x, 30},
                          buttonsPanelUI::kIdleSize, {0.97f, 0.97f, 1.f, 1.f}, nullptr, 0);
        button->onClick.Subscribe(panel, look.press);
        eng::GameObject* iconObject = uiKit::FullScreen("Icon", button->transform());
        eng::RectTransform::Of(*iconObject).Stretch({10, 10}, {10, 10});
        auto* icon = iconObject->AddComponent<eng::Image>();
        // Otherwise the icon, lying over the button, could take the click meant for it.
        icon->SetRaycastTarget(false);
        // Drawn once per run, when the buttons first show.
        const std::string iconName = std::string("Sprites/ModeButtons/") + look.caption;
        // The function copies the entry because the table is gone once Build returns.
        if (!eng::SpriteCatalog::IsRegistered(iconName))
            eng::SpriteCatalog::Register(iconName, [look] {
                return modelIcon::Render({look.upgrade, look.skin}, look.view);
            });
        iconObject->AddComponent<eng::CatalogSprite>()->spriteName = iconName;
        eng::GameObject& rowRoot = uiKit::RootOf(*button);
        uiKit::Circle("Key Badge", rowRoot.transform(), {80, 80}, 56, uiKit::kInk)
            ->SetRaycastTarget(false);
        uiKit::Label("Key", rowRoot.transform(), uiKit::kCentre, {80, 80}, {56, 56}, look.key, 34);
        // Hangs on the panel, not on the button's root, so changes to buttonObject do not carry
        // over to the caption.
        uiKit::Label("Caption", root->transform(), uiKit::kCentre, {x, -110}, {260, 60},
                     look.caption, 44);
        panel->allHeroStates[i].myHeroState = static_cast<Mode>(i);
        panel->allHeroStates[i].buttonObject = &rowRoot;
    }
    return panel;
}

}  // namespace kestrel
