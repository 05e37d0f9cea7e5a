#pragma once
// The start page: the start button, the character arrows with the lock badge for characters
// that open at a later level, the skins button and the upgrade shop. The leaderboard area is
// laid out by the scene.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

namespace kestrel {

struct gameplaySettingsSO;
class startUpgradesUI;

class startPageUI : public eng::Behaviour {
  public:
    eng::Ref<startUpgradesUI> _startUpgrades;
    eng::Ref<eng::GameObject> startButtonObj;
    // Shown in place of the start button while the chosen character is still closed.
    eng::Ref<eng::GameObject> lockCharacterObj;
    eng::Ref<eng::Text> lockText;
    // Copied from levelManager.
    std::shared_ptr<const gameplaySettingsSO> _gameplaySettingsSo;

    // Ends any vehicle demo, starts the countdown, saves the profile (with the chosen
    // character) and shows the road.
    void PressStartButton();
    // Browse the characters; they do not wrap around.
    void PressCharLeftButton();
    void PressCharRightButton();
    // Slides the skins panel in or out.
    void PressSkinButton();
    // The leaderboard service's own screen, when the app has a leaderboard client.
    void PressLeaderboardButton();
    // The gear: the settings page.
    void PressSettingsButton();

    void Start() override;

  private:
    // Rebuilds the racer's model and shows the start button or the lock badge.
    void CharacterChanged();
    // The start button for a character that may race now, else the badge naming its level.
    void ShowStartOrLock();
    const gameplaySettingsSO* Settings();
};

}  // namespace kestrel
