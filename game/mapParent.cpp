/*
 * Builds the lobby map's strip of islands, numbers and colours its level dots, and moves the strip
 * with the player's drag. Init creates the islands for the passed-level count and then shifts the
 * map to the current level. After that, Update applies the drag and adds a cycle once the map has
 * moved far enough. Dots are collected in the order the islands are added, so a dot's index in
 * allMapDots is its level counted from zero.
 */
#include "game/mapParent.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <string>

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scenes.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/mapChunk.h"
#include "game/playerManager.h"

namespace kestrel {

void mapParent::Init() {
    // Comes first because it sets ml and fills allMapChunks, which the camera step reads.
    GenerateIslands();
    MoveParentInCameraView();
}

// Without that scene the map stays, its back button working.
void mapParent::PressBackButton() { (void)eng::Scenes::Load(kBackScene); }

void mapParent::AddIsland(const std::string& templateName, float z, bool cycleIsland) {
    eng::GameObject* island = eng::Templates::Instantiate(templateName, &transform());
    if (!island) return;
    island->transform().SetLocalPosition({0.f, 0.f, z});
    if (auto* chunk = island->GetComponent<mapChunk>()) {
        allMapDots.insert(allMapDots.end(), chunk->allDots.begin(), chunk->allDots.end());
        allTextNumbers.insert(allTextNumbers.end(), chunk->allTexts.begin(), chunk->allTexts.end());
    }
    // The tutorial island stays out of this list, since MoveParentInCameraView counts its levels
    // separately and turns a list index into a distance along z.
    if (cycleIsland) allMapChunks.push_back(island);
}

void mapParent::AddCycle() {
    // Cycles stand end to end: with two already built, the next one's islands go to z 18, 21 and
    // 24.
    const float z = kCycleLength * static_cast<float>(currentCycles);
    AddIsland(islandPart1Pfb, z, true);
    AddIsland(islandPart2Pfb, z + kIslandStep, true);
    AddIsland(islandPart3Pfb, z + 2.f * kIslandStep, true);
    ++currentCycles;
}

void mapParent::GenerateIslands() {
    ml = playerManager::Instance ? playerManager::Instance->mainLevel : 0;
    AddIsland(tutorPfb, kTutorialZ, false);
    // The first cycle always stands, so its islands tell how many levels a cycle holds.
    const size_t tutorialDots = allMapDots.size();
    AddCycle();
    // Zero when the cycle's islands brought no dots, which must not become a divisor. With 9 dots
    // per cycle and ml 20, (20 - 2) / 9 gives 2, so four cycles are built in all.
    const auto cycleDots = static_cast<int32_t>(allMapDots.size() - tutorialDots);
    // A new player's negative quotient would build fewer than the two cycles in view.
    startCycleCount = cycleDots == 0 ? 0 : std::max(0, (ml - kTutorialLevels) / cycleDots);
    while (currentCycles < startCycleCount + 2) AddCycle();
    CalculateLevelNumbers();
}

void mapParent::GenerateOneMoreCycle() {
    eng::Log("GENERATE CYCLE pos " + std::to_string(currentCycles * 9));
    AddCycle();
    CalculateLevelNumbers();
}

void mapParent::CalculateLevelNumbers() {
    for (size_t a = 0; a < allMapDots.size(); ++a) {
        const auto level = static_cast<int64_t>(a);
        // There may be fewer texts than dots; a dot without one is still coloured.
        if (a < allTextNumbers.size() && allTextNumbers[a])
            allTextNumbers[a]->SetText(std::to_string(level + 1));
        eng::GameObject* dot = allMapDots[a].get();
        if (!dot) continue;
        auto* renderer = dot->GetComponent<eng::MeshRenderer>();
        const auto& material = level < ml    ? openMaterial
                               : level == ml ? curMaterial
                                             : closeMaterial;
        if (renderer) renderer->material = material;
        if (level != ml) continue;
        if (!myArrow) myArrow = eng::Templates::Instantiate(arrowPfb, &transform());
        if (myArrow) myArrow->transform().SetPosition(dot->transform().position());
    }
}

void mapParent::MoveParentInCameraView() {
    // Levels on the tutorial island leave the map where it stands.
    if (ml < kTutorialLevels) return;
    int32_t levelsBefore = kTutorialLevels;
    // Finds the island holding level ml by adding up dots. With 3 dots per island and ml 9, the
    // ranges end before 5, 8 and 11, so index 2 matches and the map moves to z -6.
    for (size_t i = 0; i < allMapChunks.size(); ++i) {
        const auto* chunk = allMapChunks[i] ? allMapChunks[i]->GetComponent<mapChunk>() : nullptr;
        const auto dots = chunk ? static_cast<int32_t>(chunk->allDots.size()) : 0;
        if (ml < levelsBefore + dots) {
            SetMapZ(-kIslandStep * static_cast<float>(i));
            return;
        }
        levelsBefore += dots;
    }
}

void mapParent::SetMapZ(float z) {
    glm::vec3 p = transform().position();
    p.z = z;
    transform().SetPosition(p);
}

void mapParent::Drag() {
    if (eng::Input::GetPointerDown()) {
        pressed = true;
        startPos = eng::Input::pointerPosition();
        myStartTouchZ = transform().position().z;
    }
    // Needs a press seen by this map, so that startPos and myStartTouchZ belong to the current
    // drag.
    if (eng::Input::GetPointer() && pressed) {
        dragPos = eng::Input::pointerPosition();
        raznica = dragPos - startPos;
        const auto height = static_cast<float>(eng::Input::screenSize().y);
        // Measured from the start of the press, so rounding does not build up between frames. On a
        // screen 1000 pixels high, a drag of +250 gives u 0.625 and moves the map by +1.5.
        const float u = eng::math::InverseLerp(-height, height, raznica.y);
        SetMapZ(
            std::min(kStartClampZ, myStartTouchZ + eng::math::Lerp(-kDragRange, kDragRange, u)));
    }
    if (eng::Input::GetPointerUp()) {
        pressed = false;
        startPos = dragPos = raznica = glm::vec2(0.f);
    }
}

void mapParent::Update() {
    Drag();
    // The negated z of the last cycle's first island: -9 for two cycles, -18 for three. Adding a
    // cycle lowers the bound by 9, which stops the next frame from adding another at the same
    // spot.
    const int32_t bound = 9 - 9 * currentCycles;
    if (transform().position().z < static_cast<float>(bound)) {
        eng::Log("UPDATE ADD CYCLE " + std::to_string(bound));
        GenerateOneMoreCycle();
    }
}

}  // namespace kestrel
