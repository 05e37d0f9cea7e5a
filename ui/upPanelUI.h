#pragma once
// The strip along the top of a level scene: coins, the level number with the progress bar and
// one marker per racer, the next boss level, the map button, and the traffic light whose green
// lamp starts the race.
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/levelProgressionSO.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace kestrel {

class upPanelUI : public eng::Behaviour {
  public:
    // Lamp colours.
    static constexpr glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};
    static constexpr glm::vec4 kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
    static constexpr glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};
    // Seconds of game time between the lamps.
    static constexpr float kLampStep = 0.5f;
    // Half the strip's width: the markers' x at progress 0 and 1.
    static constexpr float kDashRange = 195.f;
    // How many levels from the current one the boss search looks at.
    static constexpr int kBossSearchSpan = 20;

    eng::Ref<eng::GameObject> levelObject;
    eng::Ref<eng::GameObject> moneyObject;
    eng::Ref<eng::GameObject> forceFieldObj;
    eng::Ref<eng::Text> moneyText;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Image> fillImage;
    eng::Ref<eng::RectTransform> dash1;
    eng::Ref<eng::RectTransform> dash2;
    eng::Ref<eng::RectTransform> dash3;
    eng::Ref<eng::GameObject> trafficLightObj;
    eng::Ref<eng::Image> trafficLight1;
    eng::Ref<eng::Image> trafficLight2;
    eng::Ref<eng::Image> trafficLight3;
    eng::Ref<eng::GameObject> mapObject;
    eng::Ref<eng::Text> curLevelText;
    eng::Ref<eng::Text> nextAwardLevelText;
    eng::Ref<eng::Text> lastAwardLevelText;
    eng::Ref<eng::Image> nextIconImage;
    eng::Ref<eng::Image> lastIconImage;
    // The next boss for a new player: "BOSS IN 2", or "BOSS LEVEL!" on it.
    eng::Ref<eng::Text> bossInText;
    // Raised when the green lamp comes on.
    eng::Event<> OnFinishTrafficLight;
    std::shared_ptr<const levelProgressionSO> _levelProgressionSo;

    // The 0-based index of the first boss level among mainLevel and the 19 after it, in play
    // order (past the list's end the play order cycles from the third row); nothing if none.
    static std::optional<int> NextBossLevel(const levelProgressionSO& levels, int mainLevel);

    // Coins and level texts, the bar back to 0, and the next boss level (reloads the list).
    void Init();
    // prog: 0..1 along the course (clamped). The player's also fills the bar.
    void ProgressLevel(float prog);
    void ProgressBot1Level(float prog);
    void ProgressBot2Level(float prog);
    // Red at 0.5 s, yellow at 1.0 s, green at 1.5 s (raising OnFinishTrafficLight), gone at
    // 2.0 s, in scaled time.
    void ActivateTrafficLight();
    void ActivateMap();
    void HideMap();
    // The map button: opens the lobby map of levels.
    void PressMapButton();

  private:
    static void PlaceDash(eng::RectTransform* dash, float prog);
    eng::Routine TrafficLight();
};

}  // namespace kestrel
