#pragma once
// The tester's overlay: a hidden button opens a panel with a pointer hand (an image under the
// finger while the screen is touched) and a level chooser that loads any level of the list
// without touching the player's profile. One lives for the whole run: it survives scene loads
// and a second copy arriving with a later scene removes itself.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/levelProgressionSO.h"

namespace kestrel {

class hiddenMenu : public eng::Behaviour {
  public:
    static inline hiddenMenu* Instance = nullptr;
    eng::Ref<eng::GameObject> hiddenPanel;
    eng::Ref<eng::Toggle> handToggle;
    eng::Ref<eng::Toggle> levelToggle;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::GameObject> levelChooseObj;
    bool useHand = false;
    bool chooseLevel = false;
    std::string handPrefab;  // template name
    std::shared_ptr<const levelProgressionSO> _levelProgressionSo;
    eng::Ref<eng::GameObject> myHand;
    bool pressed = false;
    eng::Ref<eng::Canvas> _canvas;
    int curLevel = 1;  // 1-based

    void PressHiddenMenuButton();
    void LevelToggleValueChange();
    // The level toggle's change event carries its state; the handler reads the toggle itself.
    void LevelToggleChanged(bool) { LevelToggleValueChange(); }
    void PressUpLevelChoose();
    void PressDownLevelChoose();
    void PressConfirmButton();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void PlaceHandAtPointer();
    void ShowLevel();
};

}  // namespace kestrel
