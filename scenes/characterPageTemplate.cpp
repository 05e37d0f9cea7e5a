/*
 * Builds the character unlock page and returns its characterOpenUI, hidden and with its pointers
 * filled in. The parts for both states, progress and unlocked, are made together and partly share
 * the same places, so the page component has to choose which of them to show. Button presses go
 * straight to that component's methods. No character icon is set here: both icon images are left
 * for the page to fill.
 */
#include "scenes/characterPageTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "scenes/uiKit.h"
#include "ui/characterOpenUI.h"

namespace kestrel {

namespace {
using Icon = eng::SpriteShapes::Icon;
using glm::vec4;

// Size and height are shared by the dark icon, the fill, the rays, the frame and the check badge,
// so the group moves together when kIconY changes.
constexpr float kIconSize = 640.f;
constexpr float kIconY = 110.f;
// The icon behind the fill: the character's shape, darkened, for the part still to come.
constexpr vec4 kIconShadow{0.2f, 0.23f, 0.4f, 1.f};

// Both icon images are made here with the same box, so the fill covers the shadow exactly. Keeping
// the aspect fits a sprite into the box unstretched: one of 100 by 200 is drawn 320 by 640.
eng::Image* IconImage(const char* name, eng::Transform& card, vec4 tint) {
    eng::Image* icon =
        uiKit::Panel(name, card, uiKit::kCentre, {0, kIconY}, {kIconSize, kIconSize}, tint, 0);
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    return icon;
}

// The widget has the card's size and centre, so positions inside it are card positions and kIconY
// still holds. The badge at (270, 360) sits on the icon's upper right corner.
eng::GameObject* Success(eng::Transform& card) {
    eng::GameObject* success =
        uiKit::Widget("Succ Image", card, uiKit::kCentre, {0, 0}, {860, 1000});
    eng::Transform& s = success->transform();
    uiKit::Circle("Badge", s, {270, kIconY + 250}, 180, uiKit::kGreen);
    uiKit::Icon("Check", s, {270, kIconY + 250}, 120, Icon::Check);
    uiKit::Label("Unlocked", s, uiKit::kCentre, {0, -320}, {800, 130}, "UNLOCKED!", 110,
                 uiKit::kGold);
    return success;
}
}  // namespace

characterOpenUI* characterPageTemplate::Build(eng::Transform& canvas) {
    eng::GameObject* root = uiKit::FullScreen("Character Page", canvas);
    auto* background = root->AddComponent<eng::Image>();
    background->SetSprite(
        eng::SpriteShapes::Gradient(4, 256, {0.1f, 0.16f, 0.42f, 1.f}, {0.03f, 0.04f, 0.14f, 1.f}));
    auto* page = root->AddComponent<characterOpenUI>();

    eng::GameObject* container = uiKit::FullScreen("Container", root->transform());
    eng::Transform& c = container->transform();
    // The background stays on the root, outside the container, so moving or scaling the container
    // leaves it in place.
    page->container = &c;
    uiKit::Panel("Ribbon", c, uiKit::kCentre, {0, 660}, {900, 170}, uiKit::kGold, 44);
    uiKit::Label("Ribbon Text", c, uiKit::kCentre, {0, 660}, {880, 160}, "NEW CHARACTER", 90);

    eng::Transform& card = uiKit::Panel("Card", c, uiKit::kCentre, {0, 20}, {860, 1000},
                                        {0.13f, 0.19f, 0.45f, 1.f}, 64)
                               ->transform();
    // Rays of light behind an unlocked character.
    page->radialImageObj =
        uiKit::Rays("Radial Image", card, {0, kIconY}, 860, {1.f, 0.82f, 0.3f, 0.9f});
    uiKit::Circle("Icon Frame", card, {0, kIconY}, 660, {0.06f, 0.08f, 0.22f, 1.f})
        ->SetRaycastTarget(false);
    page->bkgIconImage = IconImage("Bkg Icon Image", card, kIconShadow);
    page->fillImage = IconImage("Fill Image", card, uiKit::kWhite);
    // The fill sweeps round from the top: at a quarter, a 90 degree wedge is bright and the dark
    // icon shows in the rest.
    page->fillImage->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top, true);
    // Lies at the same place as the "UNLOCKED!" label, so only one of the two should be visible at
    // a time.
    page->percentText = uiKit::Label("Percent Text", card, uiKit::kCentre, {0, -320}, {700, 180},
                                     "0%", 130, uiKit::kWhite);
    page->succImageObj = Success(card);

    eng::Button* next = uiKit::Button("Next Button", c, uiKit::kCentre, {0, -700}, {560, 180},
                                      uiKit::kBlue, "NEXT", 90);
    next->onClick.Subscribe(page, &characterOpenUI::PressNextButton);
    page->nextButtonObj = &uiKit::RootOf(*next);
    // Shares its centre with the next button, which it replaces in the unlocked state.
    eng::Button* go = uiKit::Button("Go Button", c, uiKit::kCentre, {0, -700}, {640, 190},
                                    uiKit::kGreen, "GO!", 100);
    go->onClick.Subscribe(page, &characterOpenUI::PressGoButton);
    page->goButtonObj = &uiKit::RootOf(*go);
    // Hidden as the last step, once the whole tree is wired; whoever opens the page has to
    // activate it.
    root->SetActive(false);
    return page;
}

}  // namespace kestrel
