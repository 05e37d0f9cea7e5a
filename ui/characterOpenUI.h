#pragma once
// The character unlock page, shown by the win page: a card with the icon of the next character
// to unlock, a radial fill of how far the player has come towards it and the percentage. On
// the character's own level the card shows it unlocked with a go button that makes it the
// player's racer; otherwise the fill grows by one level's worth and a next button closes it.
// Closing raises OnFinishCharacterOpen(setCharacter, charNumb) and deactivates the page.
//
// All three animations run over frames on scaled time; deactivating the page ends them.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace kestrel {

struct gameplaySettingsSO;

class characterOpenUI : public eng::Behaviour {
  public:
    // arrNumb when no row is shown.
    static constexpr int32_t kNoRow = 1000;
    static constexpr float kOpenTime = 0.5f;
    static constexpr float kFillTime = 1.f;
    static constexpr float kCloseTime = 0.3f;

    // Scaled 0 -> 1 on opening and back on closing.
    eng::Ref<eng::Transform> container;
    // The icon as a radial fill; its fill amount is the progress.
    eng::Ref<eng::Image> fillImage;
    // The same icon behind the fill.
    eng::Ref<eng::Image> bkgIconImage;
    eng::Ref<eng::Text> percentText;
    // Decoration and success mark of the unlocked state.
    eng::Ref<eng::GameObject> radialImageObj;
    eng::Ref<eng::GameObject> succImageObj;
    eng::Ref<eng::GameObject> nextButtonObj;
    eng::Ref<eng::GameObject> goButtonObj;
    // (setCharacter, charNumb): whether the go button closed the page, and the shown row.
    eng::Event<bool, int32_t> OnFinishCharacterOpen;
    int32_t arrNumb = kNoRow;
    std::shared_ptr<const gameplaySettingsSO> gs;
    // The profile's mainLevel when the page opened (the win not counted yet).
    int32_t ml = 0;
    int32_t prevLevel = 0;
    bool setChar = false;

    // Chooses the row and opens the page; with no row to show it deactivates at once and
    // raises nothing.
    void Init();
    void PressNextButton();
    void PressGoButton();

    // Progress of level L between prevLevel and the shown row's openLevel, clamped to 0..1.
    float Progress(int32_t level) const;
    // fill × 100 to the nearest integer, halves to the even one.
    static int32_t RoundedPercent(float fill);

  private:
    int32_t OpenLevel() const;
    void ShowUnlocked();
    void ShowProgress();
    void SetPercent(int32_t percent);
    eng::Routine OpenPage(float _time);
    eng::Routine FillProgress(float _time);
    eng::Routine ClosePage(float _time);
};

}  // namespace kestrel
