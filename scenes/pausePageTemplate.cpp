/*
 * Builds the pause button and the pause page side by side on the canvas and connects both to one
 * pausePageUI. Each button's click is subscribed to a method of that component, which also gets
 * pointers to the objects it has to work with. The pause button and the page are both left
 * inactive when Build returns.
 */
#include "scenes/pausePageTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "scenes/uiKit.h"
#include "ui/pausePageUI.h"

namespace kestrel {

namespace {
constexpr glm::vec4 kDim{0.02f, 0.04f, 0.12f, 0.72f};
constexpr glm::vec4 kCard{0.1f, 0.16f, 0.38f, 1.f};
}  // namespace

pausePageUI* pausePageTemplate::Build(eng::Transform& canvas) {
    // The component gets an object of its own because the button and the page are switched off
    // below; on either of them it would be inactive too.
    eng::GameObject* holder = uiKit::Widget("Pause", canvas, uiKit::kCentre, {0, 0}, {0, 0});
    auto* pause = holder->AddComponent<pausePageUI>();

    eng::Button* button = uiKit::Button(kPauseButton, canvas, uiKit::kTopLeft, {95, -95},
                                        {120, 120}, uiKit::kPanel, nullptr, 0);
    uiKit::Icon("Icon", button->transform(), {0, 0}, 64, eng::SpriteShapes::Icon::Pause);
    button->onClick.Subscribe(pause, &pausePageUI::Pause);
    pause->pauseButtonObj = &uiKit::RootOf(*button);
    pause->pauseButtonObj->SetActive(false);

    // The dim layer takes every press, so nothing of the race reacts while paused.
    eng::GameObject* page = uiKit::FullScreen("Pause Page", canvas);
    page->AddComponent<eng::Image>()->SetColor(kDim);
    eng::Transform& card =
        uiKit::Panel("Card", page->transform(), uiKit::kCentre, {0, 0}, {840, 900}, kCard, 60)
            ->transform();
    uiKit::Circle("Badge", card, {0, 300}, 220, uiKit::kBlue);
    uiKit::Icon("Pause Icon", card, {0, 300}, 120, eng::SpriteShapes::Icon::Pause);
    uiKit::Label("Title", card, uiKit::kCentre, {0, 110}, {760, 130}, "PAUSED", 110, uiKit::kGold);
    // Resume spans y = 0 to -180 and restart -230 to -390, which leaves 50 between them and 60
    // above the card's lower edge at -450.
    eng::Button* resume = uiKit::Button(kResumeButton, card, uiKit::kCentre, {0, -90}, {640, 180},
                                        uiKit::kGreen, "RESUME", 90);
    resume->onClick.Subscribe(pause, &pausePageUI::Resume);
    pause->resumeButtonObj = &uiKit::RootOf(*resume);
    uiKit::Button(kRestartButton, card, uiKit::kCentre, {0, -310}, {640, 160}, uiKit::kOrange,
                  "RESTART", 80)
        ->onClick.Subscribe(pause, &pausePageUI::PressRestartButton);
    pause->pausePageObj = page;
    page->SetActive(false);
    return pause;
}

}  // namespace kestrel
