/*
 * Handles the mode buttons and their number keys. The three button methods and the keys all meet
 * in PressMode, which resizes the row, switches the racer if its mode differs and starts the race
 * if it is still waiting. PressButton is a separate path that goes straight to the racer's
 * SwitchMode and leaves the row's sizes alone.
 */
#include "ui/buttonsPanelUI.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/gameManager.h"
#include "racers/hero.h"
#include "services/hapticManager.h"
#include "services/soundManager.h"
#include "ui/pausePageUI.h"

namespace kestrel {

namespace {
hero* PlayerRacer() { return gameManager::Instance ? gameManager::Instance->_hero.get() : nullptr; }

// Written into a buffer of the caller's, so a button's log line allocates nothing.
struct angles {
    // A temporary angles lives until the end of the full expression, so the text stays valid
    // throughout the Log call it is passed to; the pointer must not be kept longer.
    char text[64];
    explicit angles(const hero& racer) {
        const glm::vec3 e = racer.transform().eulerAngles();
        std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", e.x, e.y, e.z);
    }
};
}  // namespace

void buttonsPanelUI::Update() {
    // The pause page covers the buttons; the keys wait for it too.
    if (pausePageUI::Instance && pausePageUI::Instance->paused()) return;
    if (eng::Input::GetKeyDown(eng::Key::Num1)) PressBikeButton();
    if (eng::Input::GetKeyDown(eng::Key::Num2)) PressSurfButton();
    if (eng::Input::GetKeyDown(eng::Key::Num3)) PressGliderButton();
}

void buttonsPanelUI::Resize(size_t pressed) {
    for (size_t i = 0; i < allHeroStates.size(); ++i) {
        if (eng::GameObject* button = allHeroStates[i].buttonObject.get())
            eng::RectTransform::Of(*button).SetSizeDelta(i == pressed ? kPressedSize : kIdleSize);
    }
}

void buttonsPanelUI::PressMode(Mode mode, const char* logLine) {
    // The mode's value doubles as the button's position, so the enum and allHeroStates must keep
    // the same order. This runs before the racer check, so the row answers a press even with no
    // racer.
    Resize(static_cast<size_t>(mode));
    hero* racer = PlayerRacer();
    if (!racer) return;
    const bool glider = mode == Mode::plane;
    if (logLine) eng::Log({logLine, angles(*racer).text});
    if (racer->myHeroState.myState != mode) {
        if (hapticManager::Instance) hapticManager::Instance->LightHaptic();
        soundManager::Play(soundManager::Cue::mode);
        // The switch's two steps, with the glider's log lines between and after them.
        racer->FinishHeroState();
        if (glider) eng::Log({"Press Glider Button2 ", angles(*racer).text});
        racer->StartMode(mode);
        if (glider) eng::Log({"Press Glider Button3 ", angles(*racer).text});
    }
    gameManager* game = gameManager::Instance;
    // A press that finds the race waiting also starts it. Bike goes by the racer's own state and
    // switches to bike again after StartPlay; the other modes go by the manager's state and rely
    // on the switch made above.
    if (mode == Mode::bike) {
        if (racer->myState == hero::State::wait) {
            if (hapticManager::Instance) hapticManager::Instance->LightHaptic();
            if (game) game->StartPlay();
            racer->SwitchMode(Mode::bike);
        }
    } else if (game && game->myState == gameManager::State::wait) {
        game->StartPlay();
    }
}

void buttonsPanelUI::PressBikeButton() { PressMode(Mode::bike, "Press Bike Button "); }

void buttonsPanelUI::PressSurfButton() { PressMode(Mode::surf, nullptr); }

void buttonsPanelUI::PressGliderButton() { PressMode(Mode::plane, "Press Glider Button1 "); }

void buttonsPanelUI::PressButton() {
    hero* racer = PlayerRacer();
    if (!racer) return;
    const Mode current = racer->myHeroState.myState;
    // In glider mode the toggle does nothing.
    if (current != Mode::surf && current != Mode::bike) return;
    racer->SwitchMode(current == Mode::surf ? Mode::bike : Mode::surf);
}

}  // namespace kestrel
