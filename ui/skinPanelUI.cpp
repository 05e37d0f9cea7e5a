/*
 * Builds the skin cells of three vehicles, shows one vehicle's tab at a time and unlocks a random
 * locked skin for coins or a rewarded video. GenerateAllCells fills the cell lists from the
 * settings tables and the profile; Init then derives the locked lists and the button states from
 * those cells. Building cells, changing the tab and unlocking a skin all end in Init, which keeps
 * these lists in step with the cells. The coin and video paths meet in OpenRandom, which draws
 * from the locked list of the tab it is given.
 */
#include "ui/skinPanelUI.h"

#include <string>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelManager.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "racers/heroStateBaseSO.h"
#include "services/adsManager.h"
#include "vehicles/transportBase.h"

namespace kestrel {

namespace {
// The skins table of a vehicle, as plain skin rows.
template <class Visit>
void ForSkinRows(const gameplaySettingsSO& settings, int vehicle, Visit visit) {
    // The generic parameter takes any table whose rows bind to vehicleSkinRow, so one visitor
    // serves all three.
    auto each = [&visit](const auto& rows) {
        for (const vehicleSkinRow& row : rows) visit(row);
    };
    switch (vehicle) {
        case 0:
            each(settings.bikeSkins);
            break;
        case 1:
            each(settings.surfSkins);
            break;
        default:
            each(settings.gliderSkins);
            break;
    }
}
}  // namespace

void skinPanelUI::Awake() {
    if (priceText) priceText->SetText(std::to_string(randomPrice));
}

// Opens the first tab through SetWindowState, so the windows, separators and buttons agree from
// the start.
void skinPanelUI::Start() { SetWindowState(WindowState::bikeWindow); }

const gameplaySettingsSO* skinPanelUI::Settings() const {
    return levelManager::Instance ? levelManager::Instance->_gameplaySettingsSo.get() : nullptr;
}

std::vector<eng::Ref<skinCellUI>>& skinPanelUI::CellsOf(int vehicle) {
    switch (vehicle) {
        case 0:
            return bikeAllCells;
        case 1:
            return surfAllCells;
        default:
            return gliderAllCells;
    }
}

std::vector<int32_t>& skinPanelUI::LockedOf(int vehicle) {
    switch (vehicle) {
        case 0:
            return availableForRandomBike;
        case 1:
            return availableForRandomSurf;
        default:
            return availableForRandomGlide;
    }
}

skinCellUI* skinPanelUI::CellAt(skinCellUI::SkinType type, int number) {
    const int vehicle = static_cast<int>(type);
    // Checked before CellsOf, which would answer an unknown vehicle with the glider cells.
    if (vehicle < 0 || vehicle >= kVehicles) return nullptr;
    const auto& cells = CellsOf(vehicle);
    // The skin number doubles as the index into the vehicle's cells.
    if (number < 0 || number >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<size_t>(number)].get();
}

// Creates a cell for each skin row under its vehicle's container. It appends to the lists without
// clearing them, so it is meant to run once; a second call would duplicate the cells.
void skinPanelUI::GenerateAllCells() {
    const gameplaySettingsSO* settings = Settings();
    playerManager* profile = playerManager::Instance;
    if (!settings || !profile) {
        eng::LogWarning("skins panel: no settings or profile, no cells built");
        return;
    }
    for (int c = 0; c < kVehicles && c < static_cast<int>(containers.size()); ++c) {
        const std::vector<int32_t>& owned = *profile->SkinsAvailable(c);
        const int32_t equipped = *profile->EquippedSkin(c);
        int k = 0;
        ForSkinRows(*settings, c, [&](const vehicleSkinRow& row) {
            auto* cell = eng::Templates::InstantiateWith<skinCellUI>(
                cellPrefab, containers[static_cast<size_t>(c)].get());
            if (!cell) return;
            eng::GameObject* object = &cell->gameObject();
            object->transform().SetLocalScale(glm::vec3(1.f));
            allCells.emplace_back(object);
            cell->mySkinType = static_cast<skinCellUI::SkinType>(c);
            cell->myArrNumb = k;
            // The owned state must be set before the outline below, because AvailableOutline does
            // nothing on a locked cell.
            if (HaveArrayThisNumber(owned, k))
                cell->IMAvailable();
            else
                cell->IMLock();
            if (k == equipped)
                cell->AvailableOutline();
            else
                cell->DisableOutline();
            if (cell->iconImage) cell->iconImage->SetSprite(eng::SpriteCatalog::Get(row.skinIcon));
            CellsOf(c).emplace_back(cell);
            // Grows together with the vehicle's cell list, which keeps each myArrNumb equal to the
            // cell's index, as CellAt expects.
            ++k;
        });
    }
    Init();
}

// Rebuilds the locked lists from the cells' isAvailable flags, then enables or disables the two
// unlock buttons for the open tab. It starts from empty lists, so it can be called as often as
// needed.
void skinPanelUI::Init() {
    availableForRandom.clear();
    internalRandomAvailable = {};
    // Counts cells across all vehicles in the order bike, surf, glider: with 4 bike cells, the
    // second surf cell has position 5, while its own locked list holds skin number 1.
    int32_t position = 0;
    for (int vehicle = 0; vehicle < kVehicles; ++vehicle) {
        std::vector<int32_t>& locked = LockedOf(vehicle);
        locked.clear();
        for (const eng::Ref<skinCellUI>& cell : CellsOf(vehicle)) {
            if (cell && !cell->isAvailable) {
                locked.push_back(cell->myArrNumb);
                availableForRandom.push_back(position);
                internalRandomAvailable[static_cast<size_t>(vehicle)] = true;
            }
            // Advances for owned cells too, so a position refers to all cells and not just the
            // locked ones.
            ++position;
        }
    }
    const playerManager* profile = playerManager::Instance;
    const bool lockedInTab = internalRandomAvailable[static_cast<size_t>(myWindowState)];
    // Coins must cover the price and the open tab must still have a locked skin; locked skins in
    // other tabs do not count.
    SetUsable(coinButtonObj.get(), lockedInTab && profile && profile->money >= randomPrice);
    SetUsable(videoButtonObj.get(), lockedInTab && adsManager::Instance);
}

void skinPanelUI::SetUsable(eng::GameObject* buttonObj, bool usable) {
    // The button's disabled tint is the grey of an unavailable button.
    if (auto* button = buttonObj ? buttonObj->GetComponent<eng::Button>() : nullptr)
        button->SetInteractable(usable);
}

void skinPanelUI::SetWindowState(WindowState ws) {
    myWindowState = ws;
    const int open = static_cast<int>(ws);
    // The container's parent is switched, so whatever else hangs under that window goes with it.
    for (int i = 0; i < kVehicles && i < static_cast<int>(containers.size()); ++i)
        if (eng::Transform* window = containers[static_cast<size_t>(i)]
                                         ? containers[static_cast<size_t>(i)]->parent()
                                         : nullptr)
            window->gameObject().SetActive(i == open);
    // A separator stands between the open tab and each closed neighbour.
    const bool shownBorders[2] = {ws != WindowState::gliderWindow, ws != WindowState::bikeWindow};
    // With bike open only borders[0] shows, with surf both, with glider only borders[1].
    for (size_t i = 0; i < 2 && i < borders.size(); ++i)
        if (borders[i]) borders[i]->SetActive(shownBorders[i]);
    for (size_t i = 0; i < buttonsBKG.size() && i < static_cast<size_t>(kVehicles); ++i)
        if (buttonsBKG[i]) buttonsBKG[i]->SetActive(static_cast<int>(i) == open);
    // The unlock buttons depend on the open tab, so they are worked out again after the switch.
    Init();
}

void skinPanelUI::PressBikeWindowButton() { SetWindowState(WindowState::bikeWindow); }
void skinPanelUI::PressSurfWindowButton() { SetWindowState(WindowState::surfWindow); }
void skinPanelUI::PressGliderWindowButton() { SetWindowState(WindowState::gliderWindow); }

void skinPanelUI::PressSkinButton() {
    if (panelIsActive) {
        // The unscaled clock lets the panel slide even when the time scale is 0.
        eng::Tween::MoveLocal(transform(), kOutPosition, kSlideTime, eng::Clock::Unscaled);
        panelIsActive = false;
        hero* racer = gameManager::Instance ? gameManager::Instance->_hero.get() : nullptr;
        // Only closing the panel, and only in demo mode, calls InitModel on the hero's current
        // vehicle.
        if (racer && racer->inDemoMode && racer->myHeroState.mySO)
            if (transportBase* vehicle = racer->myHeroState.mySO->myTransport.get())
                vehicle->InitModel();
    } else {
        eng::Tween::MoveLocal(transform(), kInPosition, kSlideTime, eng::Clock::Unscaled);
        panelIsActive = true;
    }
}

void skinPanelUI::PressMoneyRandomButton() {
    const playerManager* profile = playerManager::Instance;
    if (!profile || profile->money < randomPrice) return;
    // Refreshes the locked flags first, so the test below does not rest on an earlier state of the
    // cells.
    Init();
    if (internalRandomAvailable[static_cast<size_t>(myWindowState)])
        OpenRandom(false, myWindowState);
}

void skinPanelUI::PressVideoRandomButton() {
    Init();
    adsManager* ads = adsManager::Instance;
    if (availableForRandom.empty() || !ads || !ads->ShowRewarded()) return;
    // Reached only when ShowRewarded returned true, so a refused video leaves no handler behind.
    ads->OnFinishWatchRewardes.Subscribe(this, &skinPanelUI::FinRandomVideo);
}

void skinPanelUI::FinRandomVideo() {
    // Unsubscribes before giving the skin, so one video is answered once and the next press can
    // subscribe afresh.
    if (adsManager::Instance)
        adsManager::Instance->OnFinishWatchRewardes.Unsubscribe(this, &skinPanelUI::FinRandomVideo);
    if (internalRandomAvailable[static_cast<size_t>(myWindowState)])
        OpenRandom(true, myWindowState);
}

void skinPanelUI::OpenRandom(bool rewarded, WindowState ws) {
    playerManager* profile = playerManager::Instance;
    const int vehicle = static_cast<int>(ws);
    const std::vector<int32_t>& locked = LockedOf(vehicle);
    if (!profile || locked.empty()) return;
    // The list holds skin numbers, not positions: from {2, 5, 7}, a drawn index of 1 gives skin 5.
    const int32_t number =
        locked[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(locked.size())))];
    skinCellUI* cell = CellAt(static_cast<skinCellUI::SkinType>(vehicle), number);
    if (!cell) return;
    // Charged only once a locked skin and its cell are found, so the early returns above cost
    // nothing; a rewarded unlock skips the charge.
    if (!rewarded) profile->ReduceMoney(randomPrice);
    profile->AddSkinToArray(*cell);
    // Must come before AvailableOutline, which ignores locked cells, and before Init, which would
    // otherwise list this skin as locked again.
    cell->IMAvailable();
    cell->AvailableOutline();
    Init();
}

bool skinPanelUI::HaveArrayThisNumber(const std::vector<int32_t>& _array, int _number) {
    return playerManager::CheckHaveThisNumberInArray(_array, _number);
}

}  // namespace kestrel
