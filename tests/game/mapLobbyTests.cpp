// The lobby map as the scene builds it: islands and cycles from the player's progress, the
// three dot materials and the arrow, the camera move, dragging with its clamp, new cycles
// while dragging, and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/mapParent.h"
#include "saveFolderTest.h"
#include "scenes/mapLobbyScene.h"
#include "scenes/sceneCatalog.h"

namespace {

using kestrel::mapParent;

// Changes only the progress in the new player's save text, so the rest of the profile stays valid.
// The fragment must match the text exactly.
std::string SaveWithMainLevel(int mainLevel) {
    return Replaced(kestrel::sceneCatalog::kNewPlayerProfile, R"("mainLevel":0)",
                    R"("mainLevel":)" + std::to_string(mainLevel));
}

// Opens the real lobby scene from a written save, so progress reaches the map the same way it does
// in the game. Drags and taps go in through the input system.
class mapLobby : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
        // Drag distances are measured against the screen's height, so the numbers in these tests
        // hold only for 1920 pixels.
        eng::Input::SetHeadlessScreenSize({1080, 1920});
        world.GetOrCreateSystem<eng::Input>();
    }
    // Can be called several times in one test. The save must be written before the scene loads,
    // and map is looked up anew because each load builds a new scene.
    void Open(int mainLevel) {
        WriteSave(SaveWithMainLevel(mainLevel));
        world.LoadNow(kestrel::mapLobbyScene::kName);
        Frame();
        map = world.activeScene().Find("Map")->GetComponent<mapParent>();
        ASSERT_NE(map, nullptr);
    }
    // Going toward later levels moves the map itself to negative z.
    float MapZ() const { return map->transform().position().z; }
    // Presses, moves the pointer by dy pixels (y up) and lifts it, a frame each.
    void Drag(float dy) {
        const glm::vec2 from{540.f, 900.f};
        eng::Input::InjectPointer(from, true);
        Frame();
        eng::Input::InjectPointer(from + glm::vec2(0.f, dy), true);
        Frame();
        eng::Input::InjectPointer(from + glm::vec2(0.f, dy), false);
        Frame();
    }
    // Returns the shared pointer, so comparisons check that a dot uses the very same material
    // object, not one that looks alike.
    const std::shared_ptr<eng::Material>& MaterialOf(size_t dot) const {
        return map->allMapDots[dot]->GetComponent<eng::MeshRenderer>()->material;
    }
    void ExpectNumbersCountFromOne() const {
        // Equal sizes come first, as the loop and its callers treat number a and dot a as a pair.
        ASSERT_EQ(map->allTextNumbers.size(), map->allMapDots.size());
        for (size_t a = 0; a < map->allTextNumbers.size(); ++a)
            EXPECT_EQ(map->allTextNumbers[a]->text(), std::to_string(a + 1)) << "dot " << a;
    }

    mapParent* map = nullptr;
};

TEST_F(mapLobby, NewPlayerSeesTheTutorialIslandWithDotOneCurrent) {
    Open(0);
    EXPECT_EQ(map->currentCycles, 2);
    EXPECT_EQ(map->startCycleCount, 0);
    // Two cycles of three islands each, which with two dots per island gives the 12 dots beyond
    // the tutorial's two.
    EXPECT_EQ(map->allMapChunks.size(), 6u);
    EXPECT_EQ(map->allMapDots.size(), 2u + 12u) << "two tutorial levels and two per island";
    EXPECT_FLOAT_EQ(MapZ(), 0.f) << "no camera move";
    EXPECT_EQ(MaterialOf(0), map->curMaterial);
    for (size_t a = 1; a < map->allMapDots.size(); ++a)
        EXPECT_EQ(MaterialOf(a), map->closeMaterial);
    ASSERT_NE(map->arrow(), nullptr);
    EXPECT_LT(glm::distance(map->arrow()->transform().position(),
                            map->allMapDots[0]->transform().position()),
              1e-4f);
    ExpectNumbersCountFromOne();
}

// After the two tutorial levels a cycle is six levels, so startCycleCount is (mainLevel - 2) / 6
// in whole numbers, and two cycles more than that are built. An island is two levels and 3 units
// long: mainLevel 20 gives cycle 3, five cycles, and island 9 at z = -27.
struct ProgressCase {
    int mainLevel;
    int startCycleCount;
    int cycles;
    float mapZ;  // the current level's island in view
};

TEST_F(mapLobby, ProgressSetsCyclesMaterialsAndView) {
    const std::vector<ProgressCase> cases{
        {1, 0, 2, 0.f},     // still on the tutorial island
        {2, 0, 2, 0.f},     // first island of the first cycle
        {5, 0, 2, -3.f},    // second island
        {7, 0, 2, -6.f},    // third island
        {8, 1, 3, -9.f},    // the next cycle
        {20, 3, 5, -27.f},  // six dots per cycle
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE("mainLevel " + std::to_string(c.mainLevel));
        Open(c.mainLevel);
        EXPECT_EQ(map->startCycleCount, c.startCycleCount);
        EXPECT_EQ(map->currentCycles, c.cycles);
        EXPECT_FLOAT_EQ(MapZ(), c.mapZ);
        // mainLevel counts passed levels and dots count from 0, so it is also the index of the
        // current dot: those before it are open, those after it closed.
        const auto ml = static_cast<size_t>(c.mainLevel);
        for (size_t a = 0; a < map->allMapDots.size(); ++a) {
            const auto& expected = a < ml    ? map->openMaterial
                                   : a == ml ? map->curMaterial
                                             : map->closeMaterial;
            EXPECT_EQ(MaterialOf(a), expected) << "dot " << a;
        }
        EXPECT_LT(glm::distance(map->arrow()->transform().position(),
                                map->allMapDots[ml]->transform().position()),
                  1e-4f);
        EXPECT_GT(map->arrow()->transform().position().z, -3.f) << "the arrow's dot is in view";
        EXPECT_LT(map->arrow()->transform().position().z, 3.f);
    }
}

// Full-height drags take the map to -6, -12, -18 and -24. A cycle is 9 units long and a new one is
// added only strictly below -9, then -18, so the third drag, which ends exactly on the limit, adds
// none.
TEST_F(mapLobby, DraggingTowardLaterLevelsAddsCyclesOneAtATime) {
    Open(0);
    Drag(-1920.f);
    EXPECT_FLOAT_EQ(MapZ(), -6.f) << "a drag over the screen's height moves 6";
    EXPECT_EQ(map->currentCycles, 2);
    Drag(-1920.f);
    EXPECT_FLOAT_EQ(MapZ(), -12.f);
    EXPECT_EQ(map->currentCycles, 3) << "below -9";
    Drag(-1920.f);
    EXPECT_EQ(map->currentCycles, 3) << "-18 is not below -18";
    Drag(-1920.f);
    EXPECT_EQ(map->currentCycles, 4) << "below -18";
    // The first number is the limit that was passed, the second where the new cycle starts: 9
    // times the cycles already there, so 2 gives 18 and 3 gives 27.
    const std::vector<std::string> expected{"UPDATE ADD CYCLE -9", "GENERATE CYCLE pos 18",
                                            "UPDATE ADD CYCLE -18", "GENERATE CYCLE pos 27"};
    std::vector<std::string> cycleLines;
    // Other log lines are left out, so the test pins only the order and number of the cycle
    // messages.
    for (const std::string& line : log.lines())
        if (line.find("CYCLE") != std::string::npos) cycleLines.push_back(line);
    EXPECT_EQ(cycleLines, expected);
    EXPECT_EQ(map->allMapDots.size(), 2u + 4u * 6u);
    ExpectNumbersCountFromOne();
    EXPECT_EQ(MaterialOf(0), map->curMaterial) << "the new dots leave the current one alone";
    EXPECT_EQ(MaterialOf(map->allMapDots.size() - 1), map->closeMaterial);
    // Lifting the pointer must clear the drag state, or the next press would start with a leftover
    // offset.
    EXPECT_FALSE(map->pressed);
    EXPECT_EQ(map->raznica, glm::vec2(0.f));
}

// A drag moves the map by 6 * dy / 1920, with dy limited to the screen's height, and z stops at
// 1.2. From mainLevel 20 the map starts at -27, so a drag of -5000 counts as -1920 and ends at
// -33.
TEST_F(mapLobby, DragTowardTheStartStopsAtOnePointTwo) {
    struct DragCase {
        int mainLevel;
        float dy;
        float mapZ;
    };
    const std::vector<DragCase> cases{
        {0, 192.f, 0.6f},      // a tenth of the screen moves 0.6
        {0, 1920.f, 1.2f},     // clamped
        {0, 5000.f, 1.2f},     // past the screen's height
        {20, 1920.f, -21.f},   // far from the start, a whole drag moves 6
        {20, -5000.f, -33.f},  // toward later levels only the screen's height counts
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE("mainLevel " + std::to_string(c.mainLevel) + " dy " + std::to_string(c.dy));
        // Each case opens the scene again, since the drag before it has moved the map.
        Open(c.mainLevel);
        Drag(c.dy);
        EXPECT_NEAR(MapZ(), c.mapZ, 1e-4f);
    }
}

TEST_F(mapLobby, BackButtonReturnsToLoading) {
    Open(3);
    eng::GameObject* back = world.activeScene().Find("Back Button");
    ASSERT_NE(back, nullptr);
    eng::Input::InjectTap(eng::RectTransform::Of(*back).screenCenter());
    // One frame takes the tap, and another follows so that the requested scene change can happen.
    Frame();
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), "Loading");
}

}  // namespace
