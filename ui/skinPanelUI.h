#pragma once
// The skins panel: slides in over the start page with one tab per vehicle, each a grid of
// cells built from that vehicle's skins table. Owned skins are equipped by a tap; locked ones
// are never sold one by one: coins or a rewarded ad buy a random locked skin of the open tab,
// equipped at once. The chest page draws its skin prizes from the locked lists kept here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/skinCellUI.h"

namespace eng {
class Text;
}

namespace kestrel {

struct gameplaySettingsSO;

class skinPanelUI : public eng::Behaviour {
  public:
    enum class WindowState : int32_t { bikeWindow = 0, surfWindow = 1, gliderWindow = 2 };
    static constexpr int kVehicles = 3;
    // Local positions of the panel, slid out (where the scene places it) and slid in.
    static constexpr glm::vec3 kOutPosition{1000.f, 100.f, 0.f};
    static constexpr glm::vec3 kInPosition{0.f, 100.f, 0.f};
    static constexpr float kSlideTime = 0.5f;

    bool panelIsActive = false;
    // Coins for one random locked skin.
    int32_t randomPrice = 0;
    // Name of the cell template (carries skinCellUI).
    std::string cellPrefab;
    eng::Ref<eng::Text> priceText;
    // Cell containers: 0 bike, 1 surf, 2 glider; each one's parent is its tab's window.
    std::vector<eng::Ref<eng::Transform>> containers;
    // Their faces carry the button and its image.
    eng::Ref<eng::GameObject> coinButtonObj;
    eng::Ref<eng::GameObject> videoButtonObj;
    // Two tab separators and three tab highlights, switched per tab.
    std::vector<eng::Ref<eng::GameObject>> borders;
    std::vector<eng::Ref<eng::GameObject>> buttonsBKG;

    // Every cell object: the bike cells, then surf, then glider, each in skin order.
    std::vector<eng::Ref<eng::GameObject>> allCells;
    // Position = skin number.
    std::vector<eng::Ref<skinCellUI>> bikeAllCells;
    std::vector<eng::Ref<skinCellUI>> surfAllCells;
    std::vector<eng::Ref<skinCellUI>> gliderAllCells;
    // Positions in allCells of every locked cell, bike first, then surf, then glider.
    std::vector<int32_t> availableForRandom;
    // Skin numbers of each vehicle's locked cells, ascending.
    std::vector<int32_t> availableForRandomBike;
    std::vector<int32_t> availableForRandomSurf;
    std::vector<int32_t> availableForRandomGlide;
    // Per vehicle (by WindowState value): at least one locked skin.
    std::array<bool, kVehicles> internalRandomAvailable{};
    WindowState myWindowState = WindowState::bikeWindow;

    // Builds every cell from the skins tables and the profile, then Init. Once per scene.
    void GenerateAllCells();
    // Rebuilds the locked lists and the two purchase buttons.
    void Init();
    void SetWindowState(WindowState ws);
    void PressBikeWindowButton();
    void PressSurfWindowButton();
    void PressGliderWindowButton();
    // Slides the panel in or out; sliding out during a vehicle demo rebuilds the shown model.
    void PressSkinButton();
    void PressMoneyRandomButton();
    // A rewarded ad for a random locked skin of the tab open when the reward comes.
    void PressVideoRandomButton();
    void FinRandomVideo();
    // Grants a random locked skin of tab ws, for randomPrice coins unless rewarded.
    void OpenRandom(bool rewarded, WindowState ws);
    static bool HaveArrayThisNumber(const std::vector<int32_t>& _array, int _number);

    // The cell of skin `number` of a vehicle; null when there is none.
    skinCellUI* CellAt(skinCellUI::SkinType type, int number);
    std::vector<eng::Ref<skinCellUI>>& CellsOf(int vehicle);
    std::vector<int32_t>& LockedOf(int vehicle);

    void Awake() override;
    void Start() override;

  private:
    static void SetUsable(eng::GameObject* buttonObj, bool usable);
    const gameplaySettingsSO* Settings() const;
};

}  // namespace kestrel
