#pragma once
// The lobby map: a strip of islands along z, one tutorial island and then cycles of three
// islands, whose dots stand for the levels. It marks passed, current and coming levels, puts
// an arrow on the current one, follows the player's drag along z (never past 1.2 toward the
// start) and builds one more cycle whenever the drag nears the end of the strip.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/WorldText.h"

namespace kestrel {

class mapParent : public eng::Behaviour {
  public:
    static constexpr const char* kBackScene = "Loading";
    // The map never moves past this world z toward the start.
    static constexpr float kStartClampZ = 1.2f;
    // Metres between the islands of a cycle, and the length of a cycle.
    static constexpr float kIslandStep = 3.f;
    static constexpr float kCycleLength = 9.f;
    static constexpr float kTutorialZ = -1.2f;
    // Levels on the tutorial island.
    static constexpr int kTutorialLevels = 2;
    // How far a drag over the whole screen height moves the map either way.
    static constexpr float kDragRange = 6.f;

    // Templates by name.
    std::string tutorPfb;
    std::string islandPart1Pfb;
    std::string islandPart2Pfb;
    std::string islandPart3Pfb;
    std::string arrowPfb;
    std::shared_ptr<eng::Material> closeMaterial;
    std::shared_ptr<eng::Material> openMaterial;
    std::shared_ptr<eng::Material> curMaterial;

    bool pressed = false;
    glm::vec2 startPos{0.f};  // pixels
    glm::vec2 dragPos{0.f};
    glm::vec2 raznica{0.f};
    float myStartTouchZ = 0.f;
    std::vector<eng::Ref<eng::GameObject>> allMapDots;
    std::vector<eng::Ref<eng::WorldText>> allTextNumbers;
    std::vector<eng::Ref<eng::GameObject>> allMapChunks;
    int32_t currentCycles = 0;
    int32_t startCycleCount = 0;
    int32_t ml = 0;

    // The scene's start-up action once the profile is filled.
    void Init();
    void PressBackButton();
    void GenerateIslands();
    void GenerateOneMoreCycle();
    void CalculateLevelNumbers();
    void MoveParentInCameraView();

    void Update() override;

    // The arrow on the current level, once made.
    eng::GameObject* arrow() const { return myArrow.get(); }

  private:
    void AddIsland(const std::string& templateName, float z, bool cycleIsland);
    void AddCycle();
    void Drag();
    void SetMapZ(float z);

    // One arrow, moved on each recount: a new one per recount would pile up copies on the
    // same dot.
    eng::Ref<eng::GameObject> myArrow;
};

}  // namespace kestrel
