// The "UI Test" scene played through its real buttons: synthetic taps at their screen places.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/sceneCatalog.h"
#include "scenes/uiTestScene.h"

namespace {

// Loads the "UI Test" scene into a world of its own and plays it by taps, with no fixture. Each
// tap is aimed at the centre of a control on the screen and takes effect in the next step of the
// world, after which the texts, sizes and toggle state are read back.
TEST(UiTestScene, TapsOnTheModeButtonsChooseAMode) {
    kestrel::sceneCatalog::RegisterAll();
    // Half of the 1080 x 1920 restored at the end, so tap positions are also tested away from that
    // size.
    eng::Input::SetHeadlessScreenSize({540, 960});
    eng::World world;
    world.LoadNow(kestrel::uiTestScene::kName);
    world.Step(1.f / 60.f);
    eng::Scene& scene = world.activeScene();

    std::vector<eng::RectTransform*> modes;
    eng::GameObject* canvas = scene.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    for (eng::Transform* child : canvas->transform().children())
        if (child->gameObject().name() == "Mode")
            modes.push_back(child->gameObject().GetComponent<eng::RectTransform>());
    ASSERT_EQ(modes.size(), 3u);
    auto* modeText = scene.Find("Mode Name")->GetComponent<eng::Text>();
    EXPECT_EQ(modeText->text(), "MODE: BIKE");

    eng::Input::InjectTap(modes[1]->screenCenter());
    world.Step(1.f / 60.f);
    EXPECT_EQ(modeText->text(), "MODE: SURF");
    EXPECT_EQ(modes[1]->size(), glm::vec2(300, 300)) << "the pressed button stands out";
    EXPECT_EQ(modes[0]->size(), glm::vec2(270, 270));

    auto* toggle = scene.Find("Toggle")->GetComponent<eng::Toggle>();
    eng::Input::InjectTap(toggle->GetComponent<eng::RectTransform>()->screenCenter());
    world.Step(1.f / 60.f);
    EXPECT_FALSE(toggle->isOn());
    // The size is static state that outlives this test, so later tests would otherwise inherit the
    // small screen.
    eng::Input::SetHeadlessScreenSize({1080, 1920});
}

}  // namespace
