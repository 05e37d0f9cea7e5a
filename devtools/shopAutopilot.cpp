/*
 * Shops on the start page one tap at a time. Step is called each frame and moves through upgrades,
 * skins, close and done, never backwards, returning true while the caller should leave the start
 * button alone. Each call looks at the shop afresh, so a tap's effect on prices, money and panels
 * is seen by the next decision. TapThenWait sets the pause that gives the page time to react.
 */
#include "devtools/shopAutopilot.h"

#include <array>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/playerManager.h"
#include "ui/skinCellUI.h"
#include "ui/skinPanelUI.h"
#include "ui/startPageUI.h"
#include "ui/startUpgradesUI.h"
#include "ui/uiManager.h"

namespace kestrel {

void shopAutopilot::TapThenWait(eng::GameObject& widget, float seconds) {
    eng::Input::InjectTap(eng::RectTransform::Of(widget).screenCenter());
    wait_ = seconds;
}

bool shopAutopilot::Step(uiManager& ui) {
    wait_ -= eng::Time::unscaledDeltaTime;
    // During a pause the answer still depends on the phase: after the last tap on the close button
    // it is false at once, and the caller may turn to the start button.
    if (wait_ > 0.f) return phase_ != Phase::done;
    switch (phase_) {
        case Phase::upgrades:
            // The phase stays on upgrades after a tap, so cards are tapped one after another until
            // none is worth it.
            if (eng::GameObject* card = NextUpgrade(ui)) {
                TapThenWait(*card, kTapInterval);
                return true;
            }
            phase_ = Phase::skins;
            [[fallthrough]];
        case Phase::skins:
            // True means a tap was made and more may follow. ShopSkins itself moves on to the
            // close phase after its final tap; false means there is nothing to do and shopping
            // ends.
            if (ShopSkins(ui)) return true;
            phase_ = Phase::done;
            return false;
        case Phase::close:
            if (ui._skinPanelUi && ui._skinPanelUi->panelIsActive)
                if (eng::Transform* close = ui._skinPanelUi->transform().Find("Close Button"))
                    TapThenWait(close->gameObject(), kSlideWait);
            phase_ = Phase::done;
            return true;
        case Phase::done:
            break;
    }
    return false;
}

// Ad offers go first, then the cheapest card the player can pay for. Null ends the upgrades phase.
eng::GameObject* shopAutopilot::NextUpgrade(uiManager& ui) {
    const startUpgradesUI* shop = ui._startPageUi ? ui._startPageUi->_startUpgrades.get() : nullptr;
    const playerManager* profile = playerManager::Instance;
    if (!shop || !profile) return nullptr;
    struct Card {
        bool offersAd, noMoney;
        float modul;
        int32_t price;
        eng::GameObject* button;
    };
    const std::array<Card, 3> cards{
        Card{shop->bikeVideoReward, shop->noMoneyBike, shop->bikeModul, shop->bikePrice,
             shop->bikeButtonObj.get()},
        Card{shop->surfVideoReward, shop->noMoneySurf, shop->surfModul, shop->surfPrice,
             shop->surfButtonObj.get()},
        Card{shop->gliderVideoReward, shop->noMoneyGlider, shop->gliderModul, shop->gliderPrice,
             shop->gliderButtonObj.get()}};
    for (size_t i = 0; i < cards.size(); ++i) {
        // One bit per card: bike 1, surf 2, glider 4. It is set on the tap, so an offer that
        // brought nothing is not tried again and can't hold up the shopping.
        const unsigned bit = 1u << i;
        if (cards[i].offersAd && cards[i].modul == 0.f && !(adTapped_ & bit) && cards[i].button) {
            adTapped_ |= bit;
            return cards[i].button;
        }
    }
    // Placed after the ad offers, so saving holds back only the upgrades paid with money.
    if (SavingForSkin(ui)) return nullptr;
    eng::GameObject* cheapest = nullptr;
    int32_t lowest = std::numeric_limits<int32_t>::max();
    // The strict comparison gives equal prices to the earlier card: with 100, 80 and 80, all
    // affordable, surf is chosen over glider.
    for (const Card& c : cards)
        if (!c.offersAd && !c.noMoney && c.button && c.price <= profile->money &&
            c.price < lowest) {
            lowest = c.price;
            cheapest = c.button;
        }
    return cheapest;
}

// Saving makes sense only while there is still a skin left to win at random.
bool shopAutopilot::SavingForSkin(uiManager& ui) {
    const skinPanelUI* panel = ui._skinPanelUi.get();
    const playerManager* profile = playerManager::Instance;
    if (!panel || !profile || panel->availableForRandom.empty()) return false;
    const size_t owned = profile->bikeSkinAvailable.size() + profile->surfSkinAvailable.size() +
                         profile->gliderSkinAvailable.size();
    // Every vehicle starts with one skin.
    const size_t won = owned > skinPanelUI::kVehicles ? owned - skinPanelUI::kVehicles : 0;
    // The division drops the remainder. With two skins won, saving goes on once the level reaches
    // three times kLevelsPerSkin, and stops when a third is won.
    return won < static_cast<size_t>(profile->mainLevel / kLevelsPerSkin);
}

// Takes the first owned cell that isn't the equipped one, in vehicle order, or null when there is
// no other skin to change to.
skinCellUI* shopAutopilot::OtherOwnedSkin(uiManager& ui) {
    skinPanelUI* panel = ui._skinPanelUi.get();
    playerManager* profile = playerManager::Instance;
    if (!panel || !profile) return nullptr;
    for (int vehicle = 0; vehicle < skinPanelUI::kVehicles; ++vehicle)
        for (const auto& cell : panel->CellsOf(vehicle))
            if (cell && cell->isAvailable && cell->myArrNumb != *profile->EquippedSkin(vehicle))
                return cell.get();
    return nullptr;
}

// One step per call: open the panel, switch to the right tab, then tap the purchase or the skin.
// The goal is worked out again each time, and the panel's state tells which step is next.
bool shopAutopilot::ShopSkins(uiManager& ui) {
    skinPanelUI* panel = ui._skinPanelUi.get();
    const playerManager* profile = playerManager::Instance;
    if (!panel || !profile) return false;
    int tab = -1;
    // A random skin comes before changing an owned one. The loop stops at the first vehicle that
    // still has one on offer.
    if (profile->money >= panel->randomPrice)
        for (int v = 0; v < skinPanelUI::kVehicles && tab < 0; ++v)
            if (panel->internalRandomAvailable[static_cast<size_t>(v)]) tab = v;
    skinCellUI* equip = tab < 0 ? OtherOwnedSkin(ui) : nullptr;
    if (equip) tab = static_cast<int>(equip->mySkinType);
    if (tab < 0) return false;

    if (!panel->panelIsActive) {
        eng::Transform* skins =
            ui.startPageObj ? ui.startPageObj->transform().Find("Skins Button") : nullptr;
        if (!skins) return false;
        TapThenWait(skins->gameObject(), kSlideWait);
        // The phase is unchanged, so the next call after the slide finds the panel open and
        // carries on from the tab.
        return true;
    }
    if (static_cast<int>(panel->myWindowState) != tab) {
        // A tab's highlight sits right over its button.
        if (static_cast<size_t>(tab) >= panel->buttonsBKG.size()) return false;
        TapThenWait(*panel->buttonsBKG[static_cast<size_t>(tab)], kTapInterval);
        return true;
    }
    // The coin button buys for the tab that is open, which is why the tab had to be set first.
    eng::GameObject* target = equip ? &equip->gameObject() : panel->coinButtonObj.get();
    if (!target) return false;
    TapThenWait(*target, kTapInterval);
    // Going straight to close limits a visit to one skin, bought or equipped.
    phase_ = Phase::close;
    return true;
}

}  // namespace kestrel
