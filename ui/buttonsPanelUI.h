#pragma once
// The row of mode buttons shown during the race: bike, surfboard, glider. Each press switches
// the player's racer into that mode (the whole of the player's steering); the last pressed
// button is drawn larger. Keys 1, 2 and 3 press them on a desktop.
#include <array>

#include "engine/core/Behaviour.h"
#include "game/gameplayManager.h"
#include "game/heroStatesSerialized.h"

namespace kestrel {

class hero;

class buttonsPanelUI : public eng::Behaviour {
  public:
    static constexpr glm::vec2 kPressedSize{200.f, 200.f};
    static constexpr glm::vec2 kIdleSize{180.f, 180.f};

    // By position: 0 bike, 1 surf, 2 glider.
    std::array<heroStatesSerialized, 3> allHeroStates;

    void PressBikeButton();
    void PressSurfButton();
    void PressGliderButton();
    // One button toggling between bike and surf, for scenes that use a single button.
    void PressButton();

    void Update() override;

  private:
    using Mode = gameplayManager::HeroLevelState;
    // Resizes the row, then switches the racer into mode (its row p) unless it is in it.
    void PressMode(Mode mode, const char* logLine);
    void Resize(size_t pressed);
};

}  // namespace kestrel
