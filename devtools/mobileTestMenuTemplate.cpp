/*
 * Builds the graphics page out of uiKit widgets and wires their clicks to mobileTestMenu.
 * BuildPage leaves the page hidden and without a landscape or post-processing layer. A press on an
 * opening button goes through graphicsMenuOpener to OpenInActiveScene, which looks those two up
 * and then shows the page. Register offers the same page, with its own canvas and button, as a
 * template for test scenes.
 */
#include "devtools/mobileTestMenuTemplate.h"

#include <glm/vec4.hpp>

#include "devtools/mobileTestMenu.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "scenes/renderTestScene.h"
#include "scenes/uiKit.h"

namespace kestrel {

namespace {

// Black at 55 percent opacity, so the scene still shows, darkened, behind the page.
constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.55f};

// The button starts grey, and the image returned is the one on the button's own object, which the
// menu keeps so that it can recolour it. Taking the handler as a member pointer lets presets and
// layer switches share this helper.
eng::Image* Switch(mobileTestMenu& menu, eng::Transform& panel, const char* name, const char* label,
                   glm::vec2 at, glm::vec2 size, void (mobileTestMenu::*press)()) {
    eng::Button* button =
        uiKit::Button(name, panel, uiKit::kCentre, at, size, mobileTestMenu::kOff, label, 52.f);
    button->onClick.Subscribe(&menu, press);
    return button->gameObject().GetComponent<eng::Image>();
}

// The persistent tester menu keeps its page across scenes; the page finds this one's parts.
class graphicsMenuOpener : public eng::Behaviour {
  public:
    // Checked on each press, so a button whose page is missing does nothing.
    eng::Ref<mobileTestMenu> menu;
    void PressGraphicsButton() {
        if (menu) mobileTestMenuTemplate::OpenInActiveScene(*menu);
    }
};

// The page is built under the same canvas root as its button, so both belong to one object tree.
eng::GameObject* GraphicsMenu(eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("Graphics Menu", parent);
    root->AddComponent<eng::Canvas>()->SetSortingOrder(mobileTestMenuTemplate::kSortingOrder);
    eng::Button* open = uiKit::Button("Graphics Button", root->transform(), uiKit::kBottom,
                                      {0.f, 140.f}, {460.f, 130.f}, uiKit::kBlue, "GRAPHICS", 60.f);
    mobileTestMenuTemplate::Opens(*open, root->transform());
    return root;
}

}  // namespace

// Binding has to come first: opening the page colours the landscape and post buttons from the
// bound objects, and an empty reference shows as grey.
void mobileTestMenuTemplate::OpenInActiveScene(mobileTestMenu& menu) {
    Bind(menu);
    menu.PressSettingsButton();
}

// The opener sits on the button's own object, while the page goes under pageParent, which may be
// elsewhere. It carries the page reference that a plain click handler would lack.
void mobileTestMenuTemplate::Opens(eng::Button& button, eng::Transform& pageParent) {
    auto* opener = button.gameObject().AddComponent<graphicsMenuOpener>();
    opener->menu = BuildPage(pageParent);
    button.onClick.Subscribe(opener, &graphicsMenuOpener::PressGraphicsButton);
}

// Fills only empty references. One that still holds is kept, so an object the page has switched
// off stays within reach to be switched on again. If the scene has no landscape or volume, the
// reference stays empty and its button has no effect.
void mobileTestMenuTemplate::Bind(mobileTestMenu& menu) {
    if (!menu.myTerrain)
        for (eng::MeshRenderer* renderer : eng::MeshRenderer::All())
            if (auto* land = dynamic_cast<eng::Landscape*>(renderer)) {
                // The first landscape among the mesh renderers is taken, and any further ones are
                // left alone.
                menu.myTerrain = land;
                break;
            }
    if (!menu.globalVolumeObj)
        if (eng::PostProcessVolume* volume = eng::PostProcessVolume::Active())
            menu.globalVolumeObj = &volume->gameObject();
}

mobileTestMenu* mobileTestMenuTemplate::BuildPage(eng::Transform& parent) {
    eng::GameObject* page = uiKit::FullScreen("Graphics Settings Page", parent);
    page->AddComponent<eng::Image>()->SetColor(kDim);
    auto* menu = page->AddComponent<mobileTestMenu>();
    // The menu component lives on the very object it shows and hides, so confirm and close switch
    // off their own page.
    menu->settingPageUI = page;
    // Their order fixes the numbers used by the buttons below: 1 low, 2 medium, 3 high. The page
    // shows one as current only if the renderer holds the same preset object.
    menu->pipelinePreset1 = eng::RenderPreset::Low();
    menu->pipelinePreset2 = eng::RenderPreset::Medium();
    menu->pipelinePreset3 = eng::RenderPreset::High();

    eng::Transform& panel = uiKit::Panel("Graphics Panel", page->transform(), uiKit::kCentre,
                                         {0.f, 0.f}, {940.f, 1000.f}, uiKit::kPanel, 60.f)
                                ->transform();
    uiKit::Label("Graphics Title", panel, uiKit::kCentre, {0.f, 390.f}, {800.f, 110.f}, "GRAPHICS",
                 76.f, uiKit::kGold);
    // Preset buttons are 270 wide and 290 apart, which leaves gaps of 20 and a row of 850 inside
    // the 940 wide panel.
    const glm::vec2 preset{270.f, 130.f}, wide{600.f, 130.f};
    menu->presetButtonImage1 = Switch(*menu, panel, "Preset 1 Button", "LOW", {-290.f, 230.f},
                                      preset, &mobileTestMenu::PressPreset1);
    menu->presetButtonImage2 = Switch(*menu, panel, "Preset 2 Button", "MEDIUM", {0.f, 230.f},
                                      preset, &mobileTestMenu::PressPreset2);
    menu->presetButtonImage3 = Switch(*menu, panel, "Preset 3 Button", "HIGH", {290.f, 230.f},
                                      preset, &mobileTestMenu::PressPreset3);
    menu->terrainButtonImage = Switch(*menu, panel, "Landscape Button", "LANDSCAPE", {0.f, 50.f},
                                      wide, &mobileTestMenu::PressTerrainButton);
    menu->postButtonImage = Switch(*menu, panel, "Post Button", "POST EFFECTS", {0.f, -120.f}, wide,
                                   &mobileTestMenu::PressPostButton);
    uiKit::Button("Graphics Confirm Button", panel, uiKit::kCentre, {-200.f, -360.f},
                  {360.f, 140.f}, uiKit::kGold, "CONFIRM", 60.f)
        ->onClick.Subscribe(menu, &mobileTestMenu::PressConfirmButton);
    uiKit::Button("Graphics Close Button", panel, uiKit::kCentre, {200.f, -360.f}, {360.f, 140.f},
                  uiKit::kRed, "CLOSE", 60.f)
        ->onClick.Subscribe(menu, &mobileTestMenu::PressCloseButton);
    // Hidden last, once all parts are in place; PressSettingsButton shows it again.
    page->SetActive(false);
    return menu;
}

// Hands over the function rather than a finished menu, so nothing is built at this point.
void mobileTestMenuTemplate::Register() {
    eng::Templates::Register(renderTestScene::kGraphicsMenu, GraphicsMenu);
}

}  // namespace kestrel
