// The graphics test menu's preset choice, confirm and close, its switches, and the test
// driver's straight-line drive.
#include <gtest/gtest.h>

#include <vector>

#include "devtools/QA_INput.h"
#include "devtools/mobileTestMenu.h"
#include "devtools/mobileTestMenuTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Landscape.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace {

using kestrel::mobileTestMenu;

// Runs the graphics test menu and the test driver in small worlds that the tests step by hand. The
// menu fixture creates a landscape, a post-processing volume and the menu page in one awake batch,
// steps one frame and only then opens the page; its tests call the button methods directly and
// compare the chosen number, the button colours, the renderer's preset and the objects' active
// state. The driver fixture puts a body, an animator and the driver on one cart, injects keys,
// steps, and reads back velocity and animation speed.
class graphicsMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        world.BeginAwakeBatch();
        terrain = eng::GameObject::Create("Landscape")->AddComponent<eng::Landscape>();
        volume = eng::GameObject::Create("Post Processing")->AddComponent<eng::PostProcessVolume>();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        menu = kestrel::mobileTestMenuTemplate::BuildPage(canvas->transform());
        world.EndAwakeBatch();
        Frame();
        kestrel::mobileTestMenuTemplate::OpenInActiveScene(*menu);
    }
    void Frame() { world.Step(1.f / 60.f); }
    // Presets count from 1, as presetNumb does, so preset 3 reads images[2]. The number 0, which
    // means no choice, has no image and must not be passed.
    glm::vec4 Colour(int preset) const {
        const eng::Image* images[] = {menu->presetButtonImage1.get(),
                                      menu->presetButtonImage2.get(),
                                      menu->presetButtonImage3.get()};
        return images[preset - 1]->color();
    }
    void ExpectColours(bool one, bool two, bool three) const {
        EXPECT_EQ(Colour(1), one ? mobileTestMenu::kOn : mobileTestMenu::kOff);
        EXPECT_EQ(Colour(2), two ? mobileTestMenu::kOn : mobileTestMenu::kOff);
        EXPECT_EQ(Colour(3), three ? mobileTestMenu::kOn : mobileTestMenu::kOff);
    }

    eng::World world;
    // Its initialiser calls into world, so it must stay declared below it: members are initialised
    // in declaration order.
    eng::Renderer& renderer = world.GetOrCreateSystem<eng::Renderer>();
    eng::Landscape* terrain = nullptr;
    eng::PostProcessVolume* volume = nullptr;
    mobileTestMenu* menu = nullptr;
};

TEST_F(graphicsMenu, OpeningShowsTheCurrentPresetAndTheSwitches) {
    EXPECT_EQ(menu->myTerrain.get(), terrain) << "bound to the scene's landscape";
    EXPECT_EQ(menu->globalVolumeObj.get(), &volume->gameObject());
    menu->PressSettingsButton();
    EXPECT_TRUE(menu->settingPageUI->activeSelf());
    ExpectColours(false, true, false);  // the renderer starts on Medium
    EXPECT_EQ(menu->terrainButtonImage->color(), mobileTestMenu::kOn);
    EXPECT_EQ(menu->postButtonImage->color(), mobileTestMenu::kOn);
}

TEST_F(graphicsMenu, SamePresetTwiceChoosesNoneAndConfirmKeepsTheRenderersPreset) {
    // Low differs from the Medium a renderer starts with, so the preset check after confirming
    // tells a preset left alone from one reset to its start.
    renderer.SetPreset(eng::RenderPreset::Low());
    menu->PressSettingsButton();
    menu->PressPreset2();
    EXPECT_EQ(menu->presetNumb, 2);
    ExpectColours(false, true, false);
    menu->PressPreset2();
    EXPECT_EQ(menu->presetNumb, 0);
    ExpectColours(false, false, false);
    menu->PressConfirmButton();
    EXPECT_EQ(renderer.preset(), eng::RenderPreset::Low());
    EXPECT_FALSE(menu->settingPageUI->activeSelf());
}

TEST_F(graphicsMenu, ClosingKeepsTheChoiceUnappliedUntilConfirmed) {
    menu->PressSettingsButton();
    menu->PressPreset3();
    menu->PressCloseButton();
    EXPECT_FALSE(menu->settingPageUI->activeSelf());
    EXPECT_EQ(renderer.preset(), eng::RenderPreset::Medium());
    menu->PressSettingsButton();
    // The colours come from the renderer's preset, still Medium, while presetNumb keeps the 3
    // pressed earlier. Confirm then applies that 3 without another press.
    ExpectColours(false, true, false);
    EXPECT_EQ(menu->presetNumb, 3);
    menu->PressConfirmButton();
    EXPECT_EQ(renderer.preset(), eng::RenderPreset::High());
}

TEST_F(graphicsMenu, SwitchesTurnTheirObjectsOffAndOnAtOnce) {
    menu->PressSettingsButton();
    // The values are the state expected after each press: both objects start active, so the first
    // pass turns them off and the second on again.
    for (bool on : {false, true}) {
        menu->PressTerrainButton();
        EXPECT_EQ(terrain->gameObject().activeSelf(), on);
        EXPECT_EQ(menu->terrainButtonImage->color(),
                  on ? mobileTestMenu::kOn : mobileTestMenu::kOff);
        menu->PressPostButton();
        EXPECT_EQ(volume->gameObject().activeSelf(), on);
        EXPECT_EQ(eng::PostProcessVolume::Active() != nullptr, on);
        EXPECT_EQ(menu->postButtonImage->color(), on ? mobileTestMenu::kOn : mobileTestMenu::kOff);
    }
}

class testDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        world.GetOrCreateSystem<eng::Input>();
        world.GetOrCreateSystem<eng::PhysicsWorld>();
        world.BeginAwakeBatch();
        eng::GameObject* cart = eng::GameObject::Create("Cart");
        cart->transform().SetLocalEulerAngles({0.f, 90.f, 0.f});  // facing +x
        body = cart->AddComponent<eng::RigidBody>();
        body->SetUseGravity(false);
        anim = cart->AddComponent<eng::Animator>();
        driver = cart->AddComponent<kestrel::QA_INput>();
        driver->maxMotor = 5.f;
        world.EndAwakeBatch();
        Frame();
    }
    void Frame() { world.Step(0.02f); }
    // A key stays down until a later call releases it, so calls can overlap keys. Two steps pass
    // before the caller looks, so the checks see the result of a held key, not of the frame it
    // changed in.
    void Hold(eng::Key key, bool down) {
        eng::Input::InjectKey(key, down);
        Frame();
        Frame();
    }

    eng::World world;
    eng::RigidBody* body = nullptr;
    eng::Animator* anim = nullptr;
    kestrel::QA_INput* driver = nullptr;
};

TEST_F(testDriver, DrivesStraightAndRunsTheAnimationOnlyForward) {
    EXPECT_EQ(anim->speed, 0.f) << "stopped when it first runs";
    struct Step {
        eng::Key key;
        bool down;
        float velocityX;
        float animSpeed;
    };
    // Each row starts from the keys the rows before it left down. W is still held when Down joins
    // it, so 5 and -5 cancel to 0; releasing W then leaves Down alone at -5.
    const std::vector<Step> steps{
        {eng::Key::S, true, -5.f, 0.f},  // backwards: the animation stays stopped
        {eng::Key::S, false, 0.f, 0.f},
        {eng::Key::Up, true, 5.f, 1.5f},  // forward starts it
        {eng::Key::Up, false, 0.f, 0.f},  // letting go stops it
        {eng::Key::W, true, 5.f, 1.5f},
        {eng::Key::Down, true, 0.f, 0.f},  // both at once: no input
        {eng::Key::W, false, -5.f, 0.f},   // backwards leaves the stopped animation alone
    };
    for (const Step& s : steps) {
        Hold(s.key, s.down);
        EXPECT_NEAR(body->velocity().x, s.velocityX, 1e-3f) << int(s.key) << " " << s.down;
        // The cart is turned to +x, so its drive shows in x and a sideways drift would show here.
        EXPECT_NEAR(body->velocity().z, 0.f, 1e-3f);
        EXPECT_EQ(anim->speed, s.animSpeed) << int(s.key) << " " << s.down;
    }
}

TEST_F(testDriver, ReversingKeepsARunningAnimationsSpeed) {
    Hold(eng::Key::W, true);
    Hold(eng::Key::W, false);
    // Letting go of W has just set the speed to 0, so it is put back by hand. The table above
    // reverses only with a stopped animation, where keeping 0 and setting 0 look the same.
    anim->speed = 1.5f;  // running when the input goes negative
    Hold(eng::Key::S, true);
    EXPECT_NEAR(body->velocity().x, -5.f, 1e-3f);
    EXPECT_EQ(anim->speed, 1.5f);
}

}  // namespace
