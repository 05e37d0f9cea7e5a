#pragma once
// The win page: the level's coin reward, a needle swinging over ×2 and ×3 zones (one side also
// the chest side), the multiply and decline buttons, the coin count into the HUD, and the
// closing fade that hands over to uiManager, which credits finalMultiplier × mult.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace kestrel {

class winPageUI : public eng::Behaviour {
  public:
    // The needle's z quaternion component at the edges of the centre (×2) zone.
    static constexpr float kZoneEdge = 0.3f;
    static constexpr float kGrowTime = 0.5f;
    // container2 starts growing this long after container1.
    static constexpr float kSecondGroupDelay = 0.14f;
    static constexpr float kBackgroundAlpha = 0.8f;
    // The count runs this long; the numbers arrive at kCountBlend.
    static constexpr float kCountTime = 3.f;
    static constexpr float kCountBlend = 2.f;
    static constexpr float kForceFieldAt = 0.7f;
    static constexpr float kFadeTime = 1.f;

    eng::Ref<eng::Transform> container1;
    eng::Ref<eng::Transform> container2;
    eng::Ref<eng::Text> moneyWinText;
    eng::Ref<eng::GameObject> particleObj;
    // The needle; cleared by either button, which freezes the multiplier.
    eng::Ref<eng::Transform> multArrow;
    // The dial; its swing behaviour moves the needle.
    eng::Ref<eng::GameObject> fortunaObj;
    eng::Ref<eng::Image> turnOffImage;
    int32_t mult = 1;
    eng::Ref<eng::GameObject> chestImageObj;
    eng::Ref<eng::GameObject> characterPageObj;
    eng::Ref<eng::GameObject> chestPageObj;
    bool inChestArea = false;
    bool chestAvailable = false;
    eng::Ref<eng::Button> multButton;
    eng::Ref<eng::Button> noThanxButton;

    // The multiplier of a needle turned by rotation q (its z component, w made non-negative):
    // 2 in the centre, 3 on either side; chestSide is set on the positive side.
    static int32_t MultiplierAt(const glm::quat& q, bool& chestSide);

    void Init();
    // Shows the rewarded ad, which stops the needle; its reward multiplies. Without an ad
    // ready the press changes nothing and the needle keeps swinging; an ad that ends without
    // its reward gives the needle and both buttons back.
    void PressMultiplyButton();
    // Takes the plain reward and leaves; the page shows that reward and the needle stops.
    void PressNoThanxButton();
    // Counts the reward, with the current multiplier, into the HUD's coins and then leaves.
    void PressContinueButton();
    // The rewarded ad's reward: the count with the multiplier the needle stopped at.
    void MultiplyMoney();
    // The rewarded ad's reward with the needle on the chest side: the chest page first.
    void ShowChestWindow();
    // The chest page closed: the multiplied count follows.
    void CloseChestWindow();
    // Whether the character page follows this win; logs "NEED TO ACTIVATE True/False".
    bool NeedToActivateCharacterPage() const;
    // Opens the character page; the fade follows when it closes (or at once when it has
    // nothing to show).
    void ShowCharacterWindow();
    // The character page closed: the fade, and the chosen character stored and saved.
    void CloseCharacterWindow(bool setCharacter, int32_t charNumb);

    void Update() override;

  private:
    eng::Routine ActivateWinPage(float _time);
    eng::Routine moneyCopy();
    eng::Routine TurnOffScreen(float _time);
    void DisableButtons();
    // Clears the needle (the multiplier stays as it is) and stops the dial's swing.
    void StopNeedle();
    // The ad ended without its reward: the needle swings again and both buttons work.
    void GiveOfferBack();
    void SetNeedleSwinging(bool swinging);
    // The needle while an ad stops it.
    eng::Ref<eng::Transform> stoppedNeedle_;
    // After the count or the decline: the character page when due, else the fade.
    void Leave();
};

}  // namespace kestrel
