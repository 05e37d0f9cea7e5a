/*
 * Runs the win page from its grow-in to the fade that hands over to uiManager. While the needle is
 * present, Update keeps turning its angle into mult; either button removes the needle, so mult
 * then holds still for the count and for uiManager. An ad's reward leads, by way of the chest page
 * if due, to the coin count and then to Leave, while declining goes to Leave directly. Leave
 * inserts the character page when needed before the fade. The coin count changes only texts, not
 * the player's money.
 */
#include "ui/winPageUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levelManager.h"
#include "game/playerManager.h"
#include "services/adsManager.h"
#include "services/analyticsManager.h"
#include "ui/characterOpenUI.h"
#include "ui/chestOpenUI.h"
#include "ui/needleSwing.h"
#include "ui/uiManager.h"
#include "ui/upPanelUI.h"

namespace kestrel {

namespace {
int32_t Reward() { return levelManager::Instance ? levelManager::Instance->finalMultiplier : 0; }
}  // namespace

// q and -q are the same turn, so the sign of z is flipped when w is negative: z = -0.4 with w =
// -0.9 reads as 0.4, which is 3 on the chest side. The edges belong to the outer zones: exactly
// 0.3 gives 3 with chestSide set, exactly -0.3 gives 3 without it.
int32_t winPageUI::MultiplierAt(const glm::quat& q, bool& chestSide) {
    const float z = q.w < 0.f ? -q.z : q.z;
    chestSide = z >= kZoneEdge;
    return (z > -kZoneEdge && z < kZoneEdge) ? 2 : 3;
}

void winPageUI::Init() {
    if (moneyWinText) moneyWinText->SetText(std::to_string(Reward()));
    mult = 1;
    // Without an analytics manager, chestAvailable and the chest image stay as they were.
    if (analyticsManager::Instance) {
        chestAvailable = analyticsManager::Instance->chestReward;
        if (chestImageObj) chestImageObj->SetActive(chestAvailable);
    }
    if (chestPageObj) chestPageObj->SetActive(false);
    if (characterPageObj) characterPageObj->SetActive(false);
    StartCoroutine(ActivateWinPage(kGrowTime));
}

// Grows both groups and the background together. _time must exceed kSecondGroupDelay, because
// their difference is a divisor.
eng::Routine winPageUI::ActivateWinPage(float _time) {
    eng::Image* background = GetComponent<eng::Image>();
    float timer = 0.f;
    while (timer < _time) {
        timer += eng::Time::deltaTime;
        const float a = eng::math::Clamp01(timer / _time);
        // With _time 0.5 the second group has 0.36 s to grow: at timer 0.32, a is 0.64 and b is
        // 0.5. Before 0.14 s the clamp holds b at 0.
        const float b =
            eng::math::Clamp01((timer - kSecondGroupDelay) / (_time - kSecondGroupDelay));
        if (background) background->SetAlpha(kBackgroundAlpha * a);
        if (container1) container1->SetLocalScale(glm::vec3{a});
        if (container2) container2->SetLocalScale(glm::vec3{b});
        if (timer < _time) co_await eng::NextFrame{};
    }
    if (background) background->SetAlpha(kBackgroundAlpha);
    if (container1) container1->SetLocalScale(glm::vec3{1.f});
    if (container2) container2->SetLocalScale(glm::vec3{1.f});
}

void winPageUI::Update() {
    // With the needle cleared, mult, inChestArea and the reward text are left alone; otherwise
    // this would overwrite the falling number that moneyCopy writes.
    if (!multArrow) return;
    mult = MultiplierAt(multArrow->localRotation(), inChestArea);
    if (moneyWinText)
        moneyWinText->SetText(std::to_string(eng::math::SaturatingMultiply(Reward(), mult)));
}

void winPageUI::PressMultiplyButton() {
    adsManager* ads = adsManager::Instance;
    if (!ads || !ads->ShowRewarded()) return;
    // Kept before StopNeedle clears multArrow, since GiveOfferBack needs it to resume the swing.
    stoppedNeedle_ = multArrow;
    StopNeedle();
    // The needle's last reading decides: the chest first when it stopped on the chest side.
    if (chestAvailable && inChestArea)
        ads->OnFinishWatchRewardes.Subscribe(this, &winPageUI::ShowChestWindow);
    else
        ads->OnFinishWatchRewardes.Subscribe(this, &winPageUI::MultiplyMoney);
    ads->OnCloseRewardedWithoutReward.Subscribe(this, &winPageUI::GiveOfferBack);
    DisableButtons();
}

void winPageUI::ShowChestWindow() {
    if (adsManager* ads = adsManager::Instance) {
        ads->OnFinishWatchRewardes.Unsubscribe(this, &winPageUI::ShowChestWindow);
        ads->OnCloseRewardedWithoutReward.Unsubscribe(this, &winPageUI::GiveOfferBack);
    }
    chestOpenUI* page = chestPageObj ? chestPageObj->GetComponent<chestOpenUI>() : nullptr;
    // Without its page the reward is still multiplied rather than lost.
    if (!page) {
        MultiplyMoney();
        return;
    }
    chestPageObj->SetActive(true);
    page->Init();
    page->OnFinishChestOpen.Subscribe(this, &winPageUI::CloseChestWindow);
}

// Hides the chest page and joins the ordinary reward path; mult still holds the value frozen when
// the button was pressed.
void winPageUI::CloseChestWindow() {
    if (chestPageObj) {
        if (auto* page = chestPageObj->GetComponent<chestOpenUI>())
            page->OnFinishChestOpen.Unsubscribe(this, &winPageUI::CloseChestWindow);
        chestPageObj->SetActive(false);
    }
    MultiplyMoney();
}

void winPageUI::MultiplyMoney() {
    if (adsManager* ads = adsManager::Instance) {
        ads->OnFinishWatchRewardes.Unsubscribe(this, &winPageUI::MultiplyMoney);
        ads->OnCloseRewardedWithoutReward.Unsubscribe(this, &winPageUI::GiveOfferBack);
    }
    PressContinueButton();
}

void winPageUI::GiveOfferBack() {
    if (adsManager* ads = adsManager::Instance)
        ads->OnCloseRewardedWithoutReward.Unsubscribe(this, &winPageUI::GiveOfferBack);
    // Restoring the reference lets Update read the needle again, and the dial must be re-enabled
    // as well for it to move.
    multArrow = stoppedNeedle_;
    SetNeedleSwinging(true);
    if (multButton) multButton->SetInteractable(true);
    if (noThanxButton) noThanxButton->SetInteractable(true);
}

void winPageUI::SetNeedleSwinging(bool swinging) {
    if (fortunaObj)
        if (auto* swing = fortunaObj->GetComponent<needleSwing>()) swing->SetEnabled(swinging);
}

void winPageUI::PressNoThanxButton() {
    // What the page shows is what is paid: the plain reward, the needle at rest.
    StopNeedle();
    // Set after the needle is cleared, or the next Update would replace it with 2 or 3. uiManager
    // multiplies by mult, so 1 pays the plain reward.
    mult = 1;
    if (moneyWinText) moneyWinText->SetText(std::to_string(Reward()));
    Leave();
    DisableButtons();
}

void winPageUI::PressContinueButton() {
    if (particleObj) particleObj->SetActive(true);
    StartCoroutine(moneyCopy());
}

void winPageUI::StopNeedle() {
    multArrow.reset();
    SetNeedleSwinging(false);
}

void winPageUI::DisableButtons() {
    if (multButton) multButton->SetInteractable(false);
    if (noThanxButton) noThanxButton->SetInteractable(false);
}

// Moves the reward from the page's text to the HUD's over 2 s, then holds until 3 s. With a reward
// of 200 and 1000 coins, t = 0.5 gives s = 0.25, so the page shows 150 and the HUD 1050.
eng::Routine winPageUI::moneyCopy() {
    const int32_t total = eng::math::SaturatingMultiply(Reward(), mult);
    const auto reward = static_cast<float>(total);
    upPanelUI* hud = uiManager::Instance ? uiManager::Instance->_upPanelUi.get() : nullptr;
    auto coins = [] { return playerManager::Instance ? playerManager::Instance->money : 0; };
    float t = 0.f;
    while (true) {
        t += eng::Time::deltaTime;
        const float s = eng::math::Clamp01(t / kCountBlend);
        if (moneyWinText)
            moneyWinText->SetText(std::to_string(eng::math::RoundToInt(reward * (1.f - s))));
        if (hud && hud->moneyText)
            hud->moneyText->SetText(
                std::to_string(eng::math::RoundToInt(static_cast<float>(coins()) + reward * s)));
        // The activeSelf test means the object is switched on once rather than on every later
        // frame.
        if (t > kForceFieldAt && hud && hud->forceFieldObj && !hud->forceFieldObj->activeSelf())
            hud->forceFieldObj->SetActive(true);
        if (t >= kCountTime) break;
        co_await eng::NextFrame{};
    }
    // The end values are written from the integer total, because a float cannot hold every large
    // integer exactly.
    if (moneyWinText) moneyWinText->SetText("0");
    if (hud && hud->moneyText) hud->moneyText->SetText(std::to_string(coins() + total));
    Leave();
}

bool winPageUI::NeedToActivateCharacterPage() const {
    const int mainLevel = playerManager::Instance ? playerManager::Instance->mainLevel : 0;
    const gameplaySettingsSO* settings =
        levelManager::Instance ? levelManager::Instance->_gameplaySettingsSo.get() : nullptr;
    // Only the last entry is compared, so the list is expected to end with its highest openLevel.
    // If that is 10, level 10 still needs the page and level 11 does not. The empty test must come
    // before back().
    const bool need = settings && !settings->characterProgression.empty() && mainLevel >= 1 &&
                      settings->characterProgression.back().openLevel >= mainLevel;
    eng::Log(std::string("NEED TO ACTIVATE ") + (need ? "True" : "False"));
    return need;
}

void winPageUI::Leave() {
    if (NeedToActivateCharacterPage())
        ShowCharacterWindow();
    else
        StartCoroutine(TurnOffScreen(kFadeTime));
}

void winPageUI::ShowCharacterWindow() {
    characterOpenUI* page =
        characterPageObj ? characterPageObj->GetComponent<characterOpenUI>() : nullptr;
    if (page) {
        characterPageObj->SetActive(true);
        page->Init();
    }
    // A page that closed itself at once raises nothing; waiting for it would end the game here.
    if (!page || !characterPageObj->activeSelf()) {
        StartCoroutine(TurnOffScreen(kFadeTime));
        return;
    }
    page->OnFinishCharacterOpen.Subscribe(this, &winPageUI::CloseCharacterWindow);
}

void winPageUI::CloseCharacterWindow(bool setCharacter, int32_t charNumb) {
    if (characterPageObj)
        if (auto* page = characterPageObj->GetComponent<characterOpenUI>())
            page->OnFinishCharacterOpen.Unsubscribe(this, &winPageUI::CloseCharacterWindow);
    // The fade waits at least one frame before it hands over, so the chosen character is stored
    // and saved before uiManager continues.
    StartCoroutine(TurnOffScreen(kFadeTime));
    if (setCharacter && playerManager::Instance) {
        playerManager::Instance->characterModelLevel = charNumb;
        playerManager::Instance->SaveValues();
    }
}

// The time is tested before alpha is advanced, so the frame that reaches full alpha is followed by
// another before uiManager is called. The routine then returns, making that call once per fade.
eng::Routine winPageUI::TurnOffScreen(float _time) {
    float timer = 0.f;
    while (true) {
        if (timer >= _time) {
            if (uiManager::Instance) uiManager::Instance->PressContinueButton();
            co_return;
        }
        timer += eng::Time::deltaTime;
        if (turnOffImage) turnOffImage->SetAlpha(eng::math::Clamp01(timer / _time));
        co_await eng::NextFrame{};
    }
}

}  // namespace kestrel
