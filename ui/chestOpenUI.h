#pragma once
// The chest page, opened by the win page after a rewarded ad with the needle on the chest
// side: a row of closed chests, one of them holding a skin the player does not own yet (when
// there is one) and the others coins in [minRewardCoins, maxRewardCoins). A tap opens one
// chest, which credits its prize at once; further taps are ignored. The next button closes the
// page, which then raises OnFinishChestOpen and deactivates itself.
//
// The three animations run over frames on scaled time; deactivating the page ends them.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace kestrel {

class chestUI;

class chestOpenUI : public eng::Behaviour {
  public:
    static constexpr float kOpenTime = 0.5f;
    static constexpr float kRewardTime = 0.5f;
    static constexpr float kCloseTime = 0.3f;
    // One tap operation per chest.
    static constexpr int kMaxChests = 9;

    int32_t minRewardCoins = 0;
    // Not included.
    int32_t maxRewardCoins = 0;
    // Scaled in and out.
    eng::Ref<eng::Transform> container;
    eng::Ref<eng::GameObject> chestObj;
    // In button order.
    std::vector<eng::Ref<chestUI>> allChestUI;
    // The prize, shown once a chest opens.
    eng::Ref<eng::GameObject> rewardObj;
    // A won skin's icon.
    eng::Ref<eng::Image> rewardImage;
    // A coin chest's coins.
    eng::Ref<eng::Text> rewartText;
    eng::Ref<eng::GameObject> buttonObj;
    eng::Ref<chestUI> chooseChestUi;
    int32_t chestArrNumb = 0;
    eng::Event<> OnFinishChestOpen;
    // A chest has been opened; taps are ignored from then on (also after a new Init).
    bool showingReward = false;

    // Opens the page and fills the chests.
    void Init();
    // The skins panel lists a skin the player does not own.
    bool CheckForAvailableSkin() const;
    void PressChest1();
    void PressChest2();
    void PressChest3();
    void PressChest4();
    void PressChest5();
    void PressChest6();
    void PressChest7();
    void PressChest8();
    void PressChest9();
    // Opens chooseChestUi and credits its prize.
    void OpenChest();
    void PressNextButton();

  private:
    void PressChest(int index);
    // Gives the player the skin chest's skin; false when the chest names no skin.
    bool GiveSkin(chestUI& chest);
    eng::Routine OpenPage(float _time);
    eng::Routine ShowReward(float _time);
    eng::Routine ClosePage(float _time);
};

}  // namespace kestrel
