/*
 * Builds the tester menu and the pointer mark as templates that are instantiated by name. Menu
 * creates the canvas, the hiddenMenu behaviour and the panel, then fills the behaviour's
 * references and subscribes its handlers to the buttons. The behaviour later instantiates the mark
 * itself, through the template name stored in handPrefab. The panel and the level chooser are
 * built active and switched off once complete.
 */
#include "devtools/hiddenMenuTemplate.h"

#include <glm/vec4.hpp>

#include "devtools/hiddenMenu.h"
#include "devtools/mobileTestMenuTemplate.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "scenes/loadingScene.h"
#include "scenes/uiKit.h"

namespace kestrel {

namespace {

constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.55f};
constexpr glm::vec4 kToggleBox{1.f, 1.f, 1.f, 1.f};

// The caption spans x from -350 to 130 and the toggle from 195 to 305, so the two do not overlap.
// The caller keeps the returned toggle, as hiddenMenu reads its state.
eng::Toggle* Row(eng::Transform& panel, const char* name, const char* caption, float y) {
    uiKit::Label(name, panel, uiKit::kCentre, {-110.f, y}, {480.f, 100.f}, caption, 56.f);
    return eng::Widgets::MakeToggle(panel, std::string(name) + " Toggle",
                                    {.position = {250.f, y}, .size = {110.f, 110.f}}, kToggleBox,
                                    uiKit::kGreen);
}

void LevelChooser(hiddenMenu& menu, eng::Transform& panel) {
    eng::GameObject* chooser =
        uiKit::Widget("Level Chooser", panel, uiKit::kCentre, {0.f, -100.f}, {640.f, 150.f});
    eng::Button* down = uiKit::Button("Level Down", chooser->transform(), uiKit::kCentre,
                                      {-230.f, 0.f}, {150.f, 130.f}, uiKit::kBlue, nullptr, 0.f);
    uiKit::Icon("Minus", down->transform(), {0.f, 0.f}, 80.f, eng::SpriteShapes::Icon::Minus);
    down->onClick.Subscribe(&menu, &hiddenMenu::PressDownLevelChoose);
    eng::Button* up = uiKit::Button("Level Up", chooser->transform(), uiKit::kCentre, {230.f, 0.f},
                                    {150.f, 130.f}, uiKit::kBlue, nullptr, 0.f);
    uiKit::Icon("Plus", up->transform(), {0.f, 0.f}, 80.f, eng::SpriteShapes::Icon::Plus);
    up->onClick.Subscribe(&menu, &hiddenMenu::PressUpLevelChoose);
    // The text "1" matches the level hiddenMenu starts at; ShowLevel replaces it on later changes.
    menu.levelText = uiKit::Label("Level Number", chooser->transform(), uiKit::kCentre, {0.f, 0.f},
                                  {280.f, 130.f}, "1", 100.f, uiKit::kGold);
    menu.levelChooseObj = chooser;
    // Agrees with chooseLevel being false at the start; LevelToggleValueChange shows the chooser
    // when the toggle is turned on.
    chooser->SetActive(false);
}

eng::GameObject* Menu(eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("Hidden Menu", parent);
    root->AddComponent<eng::Canvas>()->SetSortingOrder(hiddenMenuTemplate::kSortingOrder);
    // Added after the canvas because Awake looks the canvas up on the same object, and without it
    // the pointer mark could not be placed.
    auto* menu = root->AddComponent<hiddenMenu>();
    menu->handPrefab = hiddenMenuTemplate::kHand;
    menu->_levelProgressionSo = eng::Assets::Load<levelProgressionSO>("LevelProgression");

    // Fully transparent, so the 44 by 44 corner button can be tapped but not seen.
    auto* open = eng::Widgets::MakeButton(
        root->transform(), "Hidden Menu Button",
        {.anchor = uiKit::kTopRight, .position = {-22.f, -22.f}, .size = {44.f, 44.f}},
        glm::vec4(0.f), 0.f);
    open->onClick.Subscribe(menu, &hiddenMenu::PressHiddenMenuButton);

    // Everything below hangs from this full-screen object, so switching it alone shows or hides
    // the dimming and the whole panel.
    eng::GameObject* panelRoot = uiKit::FullScreen("Hidden Panel", root->transform());
    panelRoot->AddComponent<eng::Image>()->SetColor(kDim);
    eng::Transform& panel = uiKit::Panel("Tester Panel", panelRoot->transform(), uiKit::kCentre,
                                         {0.f, 0.f}, {860.f, 980.f}, uiKit::kPanel, 60.f)
                                ->transform();
    uiKit::Label("Tester Title", panel, uiKit::kCentre, {0.f, 380.f}, {760.f, 110.f}, "TESTER MENU",
                 76.f, uiKit::kGold);
    // Has no change handler: hiddenMenu reads this toggle only on confirm, and sets it from
    // useHand each time the panel opens.
    menu->handToggle = Row(panel, "Pointer Hand", "POINTER HAND", 220.f);
    eng::Toggle* level = Row(panel, "Choose Level", "CHOOSE LEVEL", 70.f);
    level->onValueChanged.Subscribe(menu, &hiddenMenu::LevelToggleChanged);
    // The change handler reads the toggle through this field, not from the event's value; left
    // empty, it would count as off.
    menu->levelToggle = level;
    LevelChooser(*menu, panel);
    eng::Button* graphics =
        uiKit::Button("Hidden Graphics Button", panel, uiKit::kCentre, {0.f, -240.f},
                      {520.f, 130.f}, uiKit::kBlue, "GRAPHICS", 60.f);
    mobileTestMenuTemplate::Opens(*graphics, root->transform());
    eng::Button* confirm =
        uiKit::Button("Hidden Confirm Button", panel, uiKit::kCentre, {0.f, -380.f}, {520.f, 140.f},
                      uiKit::kGreen, "CONFIRM", 64.f);
    confirm->onClick.Subscribe(menu, &hiddenMenu::PressConfirmButton);
    menu->hiddenPanel = panelRoot;
    // Done last, once every reference is filled in. The open button sits outside the panel and so
    // stays active.
    panelRoot->SetActive(false);
    return root;
}

// A soft round mark where the finger is, drawn over every page and never taking a tap.
eng::GameObject* Hand(eng::Transform* parent) {
    // The circle is built under a parent passed by reference, so without a parent there is nothing
    // to make; hiddenMenu copes with an empty result.
    if (!parent) return nullptr;
    eng::Image* mark =
        uiKit::Circle("Pointer Hand", *parent, {0.f, 0.f}, 130.f, {1.f, 1.f, 1.f, 0.55f});
    // The mark lies right under the pointer and would otherwise catch the taps meant for the
    // buttons beneath it. The inner circle needs the same setting.
    mark->SetRaycastTarget(false);
    eng::Image* core = uiKit::Circle("Pointer Core", mark->transform(), {0.f, 0.f}, 60.f,
                                     {1.f, 0.8f, 0.15f, 0.9f});
    core->SetRaycastTarget(false);
    return &mark->gameObject();
}

}  // namespace

void hiddenMenuTemplate::Register() {
    // The menu's name comes from loadingScene, while the mark's is the one Menu stores in
    // handPrefab; a mismatch there would leave the pointer without its mark.
    eng::Templates::Register(loadingScene::kTesterMenu, Menu);
    eng::Templates::Register(kHand, Hand);
}

}  // namespace kestrel
