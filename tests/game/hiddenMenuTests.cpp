// The tester's hidden menu: the level chooser's bounds, the pointer hand, one menu for the
// whole run, and a level jump that leaves the player's profile alone.
#include <gtest/gtest.h>

#include <string>

#include "devtools/devtoolsCatalog.h"
#include "devtools/hiddenMenu.h"
#include "engine/assets/Templates.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "saveFolderTest.h"
#include "scenes/loadingScene.h"
#include "scenes/sceneCatalog.h"

namespace {

using kestrel::hiddenMenu;

// Drives the tester's menu in a headless world with a 1080 by 1920 screen. SetUp registers the
// scenes and devtools, instantiates the menu's template and, after one frame, takes the menu from
// its own Instance. The tests then call the menu's methods directly or inject taps and pointer
// events, each followed by a frame before the result is checked. The last two tests also load
// scenes, to see what survives the change.
class hiddenMenuTest : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
        kestrel::devtoolsCatalog::RegisterAll();
        eng::Input::SetHeadlessScreenSize({1080, 1920});
        world.GetOrCreateSystem<eng::Input>();
        ASSERT_TRUE(eng::Templates::Instantiate(kestrel::loadingScene::kTesterMenu));
        Frame();
        menu = hiddenMenu::Instance;
        // A fatal failure in SetUp keeps the test body from running, so the tests use menu without
        // checking it again.
        ASSERT_NE(menu, nullptr);
    }
    // Searches the app scene, not the active one, and taps the middle of the widget. A missing
    // widget ends only this helper: the test is marked failed but goes on.
    void TapOn(const std::string& name) {
        eng::GameObject* widget = world.appScene().Find(name);
        ASSERT_NE(widget, nullptr) << name;
        eng::Input::InjectTap(eng::RectTransform::Of(*widget).screenCenter());
        Frame();
    }
    // Calling it twice with down set is a drag: the finger stays on the screen and moves to the
    // new point.
    void Press(bool down, glm::vec2 at) {
        eng::Input::InjectPointer(at, down);
        Frame();
    }
    void TurnHandOn() {
        menu->PressHiddenMenuButton();
        menu->handToggle->SetIsOn(true);
        menu->PressConfirmButton();
    }
    // Read from the menu's own list, so the bounds tests follow the progression when levels are
    // added.
    size_t levels() const { return menu->_levelProgressionSo->sceneLevelsNames.size(); }

    hiddenMenu* menu = nullptr;
};

TEST_F(hiddenMenuTest, LevelChooserStopsAtTheListsEnds) {
    ASSERT_GE(levels(), 2u);
    EXPECT_EQ(menu->curLevel, 1);
    // The chooser counts from 1, so the top is reached after levels() - 1 presses and the last
    // four push against the end. The way down does the same against 1.
    for (size_t i = 0; i < levels() + 3; ++i) menu->PressUpLevelChoose();
    EXPECT_EQ(menu->curLevel, static_cast<int>(levels()));
    EXPECT_EQ(menu->levelText->text(), std::to_string(levels()));
    for (size_t i = 0; i < levels() + 3; ++i) menu->PressDownLevelChoose();
    EXPECT_EQ(menu->curLevel, 1);
    EXPECT_EQ(menu->levelText->text(), "1");
}

TEST_F(hiddenMenuTest, HiddenButtonOpensThePanelAndTheToggleShowsTheChooser) {
    EXPECT_FALSE(menu->hiddenPanel->activeSelf());
    // Five pixels in from the right and upper edges; y grows upwards.
    eng::Input::InjectTap({1075.f, 1915.f});  // the top-right corner
    Frame();
    EXPECT_TRUE(menu->hiddenPanel->activeSelf());
    EXPECT_FALSE(menu->levelChooseObj->activeSelf());
    TapOn("Choose Level Toggle");
    EXPECT_TRUE(menu->chooseLevel);
    EXPECT_TRUE(menu->levelChooseObj->activeSelf());
    TapOn("Choose Level Toggle");
    EXPECT_FALSE(menu->levelChooseObj->activeSelf());
}

TEST_F(hiddenMenuTest, NoHandWhileItIsOff) {
    // A press and then a drag, since either could bring up a hand. With the hand off, even pressed
    // stays false while the finger is down.
    Press(true, {300.f, 400.f});
    Press(true, {320.f, 420.f});
    EXPECT_FALSE(menu->myHand);
    EXPECT_FALSE(menu->pressed);
    Press(false, {320.f, 420.f});
}

TEST_F(hiddenMenuTest, HandFollowsTheFingerAndGoesWithIt) {
    TurnHandOn();
    EXPECT_TRUE(menu->useHand);
    // 270 of 1080 and 480 of 1920 are both a quarter of the way. The hand's position is measured
    // from the canvas centre, so 0.25 - 0.5 gives -0.25 of its size.
    Press(true, {270.f, 480.f});
    ASSERT_TRUE(menu->myHand);
    const glm::vec2 canvas = menu->_canvas->size();
    EXPECT_NEAR(menu->myHand->transform().localPosition().x, -0.25f * canvas.x, 1e-3f);
    EXPECT_NEAR(menu->myHand->transform().localPosition().y, -0.25f * canvas.y, 1e-3f);
    Press(true, {810.f, 1440.f});
    EXPECT_NEAR(menu->myHand->transform().localPosition().x, 0.25f * canvas.x, 1e-3f);
    EXPECT_NEAR(menu->myHand->transform().localPosition().y, 0.25f * canvas.y, 1e-3f);
    Press(false, {810.f, 1440.f});
    EXPECT_FALSE(menu->pressed);
    // The release clears pressed within its own frame; the hand is expected gone only after one
    // more.
    Frame();
    EXPECT_FALSE(menu->myHand);
}

TEST_F(hiddenMenuTest, ASecondMenuRemovesItselfAndTheFirstKeepsItsSettings) {
    TurnHandOn();
    // Starting from 1, three presses give the 4 checked below, a value a fresh menu would not
    // have.
    for (int i = 0; i < 3; ++i) menu->PressUpLevelChoose();
    // Brings a second copy along.
    ASSERT_TRUE(eng::Scenes::Load(kestrel::loadingScene::kName));
    Frame();
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), kestrel::loadingScene::kName);
    EXPECT_EQ(hiddenMenu::Instance, menu);
    EXPECT_EQ(menu->curLevel, 4);
    EXPECT_TRUE(menu->useHand);
    int menus = 0;
    // Both scenes are counted, because a leftover copy could sit in either one. Only root objects
    // are looked at.
    for (eng::Scene* scene : {&world.activeScene(), &world.appScene()})
        for (eng::GameObject* object : scene->RootObjects())
            if (object->GetComponent<hiddenMenu>()) ++menus;
    EXPECT_EQ(menus, 1);
}

TEST_F(hiddenMenuTest, JumpToLevelSevenLeavesTheSavedLevelAlone) {
    // The saved level 2 differs from the new player's 0 and from the jump's target, so a profile
    // overwritten with either would show.
    WriteSave(
        Replaced(kestrel::sceneCatalog::kNewPlayerProfile, R"("mainLevel":0)", R"("mainLevel":2)"));
    menu->PressHiddenMenuButton();
    menu->levelToggle->SetIsOn(true);
    // Six presses take the chooser from 1 to 7, which is index 6 in the list of names.
    for (int i = 0; i < 6; ++i) menu->PressUpLevelChoose();
    menu->PressConfirmButton();
    EXPECT_FALSE(menu->hiddenPanel->activeSelf());
    Frame();
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(),
              menu->_levelProgressionSo->sceneLevelsNames[6].levelSceneName);
    // Queued writes have to reach the disk before the file is read, or a late change to the
    // profile would go unseen.
    eng::Files::DrainWrites();
    EXPECT_NE(ReadSave().find(R"("mainLevel":2)"), std::string::npos) << ReadSave();
}

}  // namespace
