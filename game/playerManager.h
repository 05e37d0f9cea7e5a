#pragma once
// The player's profile in memory while a scene runs; one per level scene. Its fields are the
// saved record's fields; every change that matters is saved at once, but coins taken in a race,
// which come many a second: those are saved within kCoinSaveDelay, as soon as the race is
// decided, when the window hides and when the scene ends (also at exit).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/myData.h"

namespace kestrel {

class skinCellUI;

class playerManager : public eng::Behaviour, public myData {
  public:
    static inline playerManager* Instance = nullptr;
    // The scene's start-up actions, run in order once the profile is filled.
    std::vector<std::vector<std::function<void()>>> StartIntits;

    // Skin vehicles, numbered as the skins panel numbers its cells.
    static constexpr int kBikeSkins = 0;
    static constexpr int kSurfSkins = 1;
    static constexpr int kGliderSkins = 2;

    // Fills the profile from the file handler's record as read, then runs StartIntits.
    void SetValues();
    void SaveValues();
    // Adds to money and allMoney (each stops at the largest 32-bit count), then saves.
    void IncreaseMoney(int mon);
    // The same for a coin taken in a race; saved soon (see above) rather than at once.
    void CollectCoins(int mon);
    // Unscaled seconds a collected coin waits, at most, for its save while the race goes on.
    static constexpr double kCoinSaveDelay = 3.0;
    bool coinsUnsaved() const { return coinsUnsaved_; }
    // Takes mon from money, stopping at 0; allMoney keeps its value. Saves.
    void ReduceMoney(int mon);
    // Gives the player skin number skinNumber of vehicle skinType (kBikeSkins...): when it is
    // not owned yet it is added to the owned list and equipped, and true is returned so the
    // skins panel can clear the outline of the cell equipped before. Saves in every case.
    bool AddSkinToArray(int skinType, int skinNumber);
    // The same for the skin of a skins-panel cell; a new skin also takes the outline from the
    // cell of the skin equipped before.
    void AddSkinToArray(skinCellUI& sc);

    // The owned list and the equipped skin of a vehicle; null for an unknown one.
    std::vector<int32_t>* SkinsAvailable(int skinType);
    int32_t* EquippedSkin(int skinType);

    static bool CheckHaveThisNumberInArray(const std::vector<int32_t>& array, int number);
    static std::vector<int32_t> AddNumberToArray(const std::vector<int32_t>& array, int number);

    void Awake() override;
    // Saves collected coins that are due.
    void Update() override;
    void OnDestroy() override;

  private:
    void AddMoney(int mon);
    // The HUD's coin counter follows every change of coins.
    void RefreshHud();
    // The system may end an app it has hidden without a word.
    void ShownChanged(bool shown);

    bool coinsUnsaved_ = false;
    double coinsCollectedAt_ = 0.0;  // unscaled time of the first unsaved coin
};

}  // namespace kestrel
