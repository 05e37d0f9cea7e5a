/*
 * Keeps the running scene's coins and skins and decides when they are written out. SetValues
 * copies in the record myDataFunc has read, so that read must come first; SaveValues goes the
 * other way, with WriteToJson copying the profile back out through Instance. CollectCoins marks
 * its coins as unsaved and leaves the save to Update, ShownChanged or OnDestroy, while the other
 * coin and skin changes save at once.
 */
#include "game/playerManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/platform/Window.h"
#include "game/gameManager.h"
#include "game/myDataFunc.h"
#include "ui/skinCellUI.h"
#include "ui/skinPanelUI.h"
#include "ui/uiManager.h"
#include "ui/upPanelUI.h"

namespace kestrel {

namespace {
// Coin counts stop at the largest 32-bit value instead of wrapping to a negative one.
int32_t Saturate(int64_t count) {
    return static_cast<int32_t>(std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

constexpr std::array<const char*, 3> kSkinTypeNames = {"bike", "surf", "glider"};
}  // namespace

void playerManager::Awake() {
    Instance = this;
    eng::Window::OnShownChanged.Subscribe(this, &playerManager::ShownChanged);
}

// The save has to come before Instance is cleared, because WriteToJson reads the profile through
// it. When myDataFunc is destroyed first, its own OnDestroy makes this save and the flag is
// already down here.
void playerManager::OnDestroy() {
    eng::Window::OnShownChanged.Unsubscribe(this, &playerManager::ShownChanged);
    if (coinsUnsaved_) SaveValues();
    if (Instance == this) Instance = nullptr;
}

void playerManager::Update() {
    if (!coinsUnsaved_) return;
    const bool racing =
        gameManager::Instance && gameManager::Instance->myState == gameManager::State::play;
    // Outside State::play, or with no gameManager, waiting coins go at the next Update. During
    // play, coins taken at 10.0 and 12.5 go together in the first frame at or after 13.0.
    if (!racing || eng::Time::unscaledTime - coinsCollectedAt_ >= kCoinSaveDelay) SaveValues();
}

void playerManager::ShownChanged(bool shown) {
    if (shown || !coinsUnsaved_) return;
    SaveValues();
    // SaveValues leaves the write to the background writer, so it is waited for here, while the
    // app is still sure to run.
    eng::Files::DrainWrites();
}

void playerManager::SetValues() {
    // Assigning through myData& replaces the saved fields and leaves StartIntits and the
    // unsaved-coin state alone. The actions below run even when there was no record to copy.
    if (myDataFunc::Instance)
        static_cast<myData&>(*this) = myDataFunc::Instance->readMyData;
    else
        eng::LogWarning("no myDataFunc in this scene; the profile keeps its values");
    for (const auto& actions : StartIntits)
        for (const auto& action : actions) action();
}

void playerManager::SaveValues() {
    coinsUnsaved_ = false;  // the whole profile goes, coins included
    if (myDataFunc::Instance)
        myDataFunc::Instance->WriteToJson();
    else
        eng::LogWarning("no myDataFunc in this scene; the profile was not saved");
}

void playerManager::AddMoney(int mon) {
    // The sum is made in 64 bits before it is clamped: 2147483640 + 10 gives 2147483647, where a
    // 32-bit sum would overflow.
    money = Saturate(int64_t{money} + mon);
    allMoney = Saturate(int64_t{allMoney} + mon);
}

void playerManager::IncreaseMoney(int mon) {
    AddMoney(mon);
    SaveValues();
    RefreshHud();
}

void playerManager::CollectCoins(int mon) {
    AddMoney(mon);
    // Timed from the first unsaved coin, so that a steady stream of coins cannot keep pushing the
    // save back.
    if (!coinsUnsaved_) coinsCollectedAt_ = eng::Time::unscaledTime;
    coinsUnsaved_ = true;
    RefreshHud();
}

void playerManager::ReduceMoney(int mon) {
    money = Saturate(std::max<int64_t>(int64_t{money} - mon, 0));
    SaveValues();
    RefreshHud();
}

void playerManager::RefreshHud() {
    if (uiManager::Instance && uiManager::Instance->_upPanelUi)
        uiManager::Instance->_upPanelUi->Init();
}

bool playerManager::AddSkinToArray(int skinType, int skinNumber) {
    auto* owned = SkinsAvailable(skinType);
    auto* equipped = EquippedSkin(skinType);
    // This return also guards the log line below, which indexes kSkinTypeNames with skinType.
    if (!owned || !equipped) {
        eng::LogWarning("ADD SKIN of unknown skin type " + std::to_string(skinType));
        return false;
    }
    eng::Log(std::string("ADD SKIN type ") + kSkinTypeNames[skinType] + " numb " +
             std::to_string(skinNumber));
    // With {0, 2} owned, skin 3 makes the list {0, 2, 3} and is equipped; skin 2 changes neither
    // the list nor the equipped skin.
    const bool added = !CheckHaveThisNumberInArray(*owned, skinNumber);
    if (added) {
        *owned = AddNumberToArray(*owned, skinNumber);
        *equipped = skinNumber;
    }
    SaveValues();
    return added;
}

void playerManager::AddSkinToArray(skinCellUI& sc) {
    const int skinType = static_cast<int>(sc.mySkinType);
    const int32_t* equipped = EquippedSkin(skinType);
    // Copied before the call below, since the pointer refers to the live field and would then give
    // the new skin. The -1 of an unknown type is never looked up, because that call returns false.
    const int32_t before = equipped ? *equipped : -1;
    if (!AddSkinToArray(skinType, sc.myArrNumb)) return;
    skinPanelUI* panel = uiManager::Instance ? uiManager::Instance->_skinPanelUi.get() : nullptr;
    if (skinCellUI* previous = panel ? panel->CellAt(sc.mySkinType, before) : nullptr)
        previous->DisableOutline();
}

// The pointer refers to the profile's own list, so a change made through it is part of the next
// save.
std::vector<int32_t>* playerManager::SkinsAvailable(int skinType) {
    switch (skinType) {
        case kBikeSkins:
            return &bikeSkinAvailable;
        case kSurfSkins:
            return &surfSkinAvailable;
        case kGliderSkins:
            return &gliderSkinAvailable;
        default:
            return nullptr;
    }
}

int32_t* playerManager::EquippedSkin(int skinType) {
    switch (skinType) {
        case kBikeSkins:
            return &bikeSkinLevel;
        case kSurfSkins:
            return &surfSkinLevel;
        case kGliderSkins:
            return &gliderSkinLevel;
        default:
            return nullptr;
    }
}

bool playerManager::CheckHaveThisNumberInArray(const std::vector<int32_t>& array, int number) {
    return std::find(array.begin(), array.end(), number) != array.end();
}

std::vector<int32_t> playerManager::AddNumberToArray(const std::vector<int32_t>& array,
                                                     int number) {
    std::vector<int32_t> result = array;
    result.push_back(number);
    return result;
}

}  // namespace kestrel
