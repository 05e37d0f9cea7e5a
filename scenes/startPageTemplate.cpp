/*
 * Lays out the start page on a canvas and wires it to a startPageUI. Build adds that component
 * first, because the buttons made after it subscribe to its methods. The upgrade shop is built by
 * startUpgradesTemplate as a child of the page, and its component is handed to the page. The start
 * button and the lock badge share one place at the bottom; the page keeps both objects so that one
 * can stand in for the other.
 */
#include "scenes/startPageTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/startUpgradesTemplate.h"
#include "scenes/uiKit.h"
#include "ui/startPageUI.h"
#include "ui/startUpgradesUI.h"

namespace kestrel {

namespace {
using Icon = eng::SpriteShapes::Icon;
// Anchors at the middle of the left and right screen edges. Offsets point inwards, so x is
// positive on the left and negative on the right: 110 leaves a 150 wide button 35 from the edge.
constexpr glm::vec2 kLeft{0.f, 0.5f};
constexpr glm::vec2 kRight{1.f, 0.5f};
constexpr glm::vec4 kPurple{0.62f, 0.36f, 0.95f, 1.f};

eng::Button* RoundButton(const char* name, eng::Transform& parent, glm::vec2 anchor,
                         glm::vec2 position, glm::vec4 color, Icon icon) {
    eng::Button* button =
        uiKit::Button(name, parent, anchor, position, {150, 150}, color, nullptr, 0);
    uiKit::Icon("Icon", button->transform(), {0, 0}, 96, icon);
    return button;
}

// A round purple button with its caption under it, at a side.
eng::Button* CaptionedButton(const char* name, const char* caption, eng::Transform& parent,
                             glm::vec2 side, glm::vec2 position, Icon icon) {
    eng::Button* button = RoundButton(name, parent, side, position, kPurple, icon);
    // The caption is anchored to the bottom of the button's root and its centre lies 40 below that
    // edge; being 60 tall, it starts 10 under the button.
    uiKit::Label("Caption", uiKit::RootOf(*button).transform(), uiKit::kBottom, {0, -40}, {220, 60},
                 caption, 38);
    return button;
}
}  // namespace

startPageUI* startPageTemplate::Build(eng::Transform& canvas) {
    eng::GameObject* root = uiKit::FullScreen("Start Page", canvas);
    eng::Transform& t = root->transform();
    auto* page = root->AddComponent<startPageUI>();

    uiKit::Label("Title", t, uiKit::kTop, {0, -400}, {1000, 150}, "KESTRELMARK", 110, uiKit::kGold);
    uiKit::Label("Subtitle", t, uiKit::kTop, {0, -505}, {1000, 80}, "RIDE  SURF  GLIDE", 52);

    RoundButton("Char Left", t, kLeft, {110, -260}, uiKit::kBlue, Icon::Left)
        ->onClick.Subscribe(page, &startPageUI::PressCharLeftButton);
    RoundButton("Char Right", t, kRight, {-110, -260}, uiKit::kBlue, Icon::Right)
        ->onClick.Subscribe(page, &startPageUI::PressCharRightButton);
    CaptionedButton("Skins Button", "SKINS", t, kRight, {-110, 260}, Icon::Star)
        ->onClick.Subscribe(page, &startPageUI::PressSkinButton);
    CaptionedButton("Leaderboard Button", "TOP", t, kRight, {-110, 30}, Icon::Up)
        ->onClick.Subscribe(page, &startPageUI::PressLeaderboardButton);
    CaptionedButton(startPageTemplate::kSettingsButton, "SETTINGS", t, kLeft, {110, 260},
                    Icon::Gear)
        ->onClick.Subscribe(page, &startPageUI::PressSettingsButton);

    page->_startUpgrades = startUpgradesTemplate::Build(t);

    eng::Button* start = uiKit::Button("Start Button", t, uiKit::kBottom, {0, 200}, {640, 190},
                                       uiKit::kGreen, "START", 100);
    start->onClick.Subscribe(page, &startPageUI::PressStartButton);
    // The root is stored rather than the button's own object, so that hiding it takes the whole
    // widget away.
    page->startButtonObj = &uiKit::RootOf(*start);

    eng::Image* lock = uiKit::Panel("Lock Character", t, uiKit::kBottom, {0, 200}, {760, 190},
                                    {0.35f, 0.37f, 0.45f, 0.95f}, 57);
    uiKit::Icon("Lock Icon", lock->transform(), {-300, 0}, 110, Icon::Lock);
    // The text covers -240 to 360 and the icon ends at -245, so they don't overlap; best fit is
    // there for longer messages.
    page->lockText = uiKit::Label("Lock Text", lock->transform(), uiKit::kCentre, {60, 0},
                                  {600, 150}, "AVAILABLE 5 LEVEL", 58);
    page->lockText->SetBestFit(true);
    page->lockCharacterObj = &lock->gameObject();
    // The page starts with the start button showing and the badge hidden.
    lock->gameObject().SetActive(false);
    return page;
}

}  // namespace kestrel
