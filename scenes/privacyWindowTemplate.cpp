/*
 * Fills a window object that the caller owns with a dim layer, a card of text and two things to
 * press. The privacyWindowUI added to that same object receives both clicks and is returned to the
 * caller. Each call adds a full set of components and children, so a window should be built once.
 */
#include "scenes/privacyWindowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "scenes/uiKit.h"
#include "ui/privacyWindowUI.h"

namespace kestrel {

namespace {
constexpr glm::vec4 kDim{0.02f, 0.04f, 0.12f, 0.7f};
constexpr glm::vec4 kCardColor{0.97f, 0.98f, 1.f, 1.f};
constexpr glm::vec4 kBody{0.2f, 0.24f, 0.38f, 1.f};
constexpr glm::vec4 kLink{0.1f, 0.42f, 0.92f, 1.f};

// The player reads this as a statement of fact, so it has to change together with what the game
// stores or sends.
constexpr const char* kWhatWeKeep =
    "Kestrelmark keeps your progress, coins and scores in a save file on this device, and "
    "notes game events such as a level started or an ad watched in a file beside it. The ads "
    "are the game's own. Nothing leaves your device in this version of the game.";
}  // namespace

privacyWindowUI* privacyWindowTemplate::Build(eng::GameObject& window) {
    // The dim layer takes every press, so the loading screen below stays out of reach.
    window.AddComponent<eng::Image>()->SetColor(kDim);
    auto* ui = window.AddComponent<privacyWindowUI>();
    eng::Image* card = uiKit::Panel(kCard, window.transform(), uiKit::kCentre, {0, 0}, {940, 1420},
                                    kCardColor, 60);
    eng::Transform& c = card->transform();
    uiKit::Circle("Badge", c, {0, 560}, 200, uiKit::kBlue);
    uiKit::Icon("Lock", c, {0, 560}, 120, eng::SpriteShapes::Icon::Lock);
    uiKit::Label("Title", c, uiKit::kCentre, {0, 380}, {840, 110}, "YOUR PRIVACY", 84);

    // The text box spans y = 290 to -170, between the title's lower edge at 325 and the link's
    // upper edge at -240.
    eng::Text* body = eng::Widgets::MakeText(c, "Body", {.position = {0, 60}, .size = {800, 460}},
                                             kWhatWeKeep, 42, kBody);
    body->SetBold(false);
    // The text is one string without line breaks, so wrapping is what keeps it within the 800
    // width.
    body->SetWrap(true);
    body->SetLineSpacing(1.25f);

    // A link, not a button: blue underlined text on the card (the line spans the label at
    // this size).
    eng::Button* link =
        eng::Widgets::MakeButton(c, "Privacy Link", {.position = {0, -290}, .size = {780, 100}},
                                 kCardColor, 20, "READ THE PRIVACY POLICY", 46);
    // The button's face has the card's own colour and blends into it, so the label alone has to
    // look like a link.
    if (auto* text = link->GetComponentInChildren<eng::Text>()) text->SetColor(kLink);
    // The line lies within the button's area; as it is no raycast target, a press on it is left to
    // the button.
    uiKit::Panel("Underline", link->transform(), uiKit::kCentre, {0, -30}, {700, 5}, kLink, 2)
        ->SetRaycastTarget(false);
    link->onClick.Subscribe(ui, &privacyWindowUI::PressURLPrivacyButton);

    eng::Button* accept = uiKit::Button(kAcceptButton, c, uiKit::kCentre, {0, -500}, {640, 180},
                                        uiKit::kGreen, "ACCEPT", 84);
    accept->onClick.Subscribe(ui, &privacyWindowUI::PressAcceptPrivacyButton);
    return ui;
}

}  // namespace kestrel
