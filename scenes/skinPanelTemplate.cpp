/*
 * Builds the skins panel with its tabs, cell grids and purchase buttons, and separately the
 * template for one skin cell. Build creates the panel once under a canvas, subscribes its buttons
 * to a skinPanelUI and stores in that component the objects it works on. The grids are left empty
 * here: the panel receives the cell template's name, which Register ties to BuildCell, so Register
 * must run before cells are created by that name. Highlights, windows and tabs are matched by
 * index alone, in the order bike, surf, glider.
 */
#include "scenes/skinPanelTemplate.h"

#include <array>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "scenes/uiKit.h"
#include "scenes/vehicleTemplates.h"
#include "ui/skinCellUI.h"
#include "ui/skinPanelUI.h"

namespace kestrel {

namespace {
using Icon = eng::SpriteShapes::Icon;
// The height also feeds kHolderOffset, which keeps the bottom edge where it is: a taller panel
// grows upwards, toward the coin counter.
constexpr glm::vec2 kPanelSize{900, 1600};
// The panel spans the screen from its bottom edge up to the coin counter, so nothing of the
// start page under it can be tapped while it is in.
constexpr glm::vec2 kHolderOffset{0, kPanelSize.y * 0.5f - 960.f - skinPanelUI::kInPosition.y};
constexpr glm::vec2 kCellSize{250, 250};
constexpr float kOutlineWidth = 12.f;

// One tab as data: the name of its button, the caption, the key of its picture in the sprite
// catalog, and the skinPanelUI method that a tap calls.
struct Tab {
    const char* name;
    const char* caption;
    const char* icon;
    void (skinPanelUI::*press)();
};
// The order here fixes which highlight and which cell container belong to a vehicle, since
// BuildTabs and BuildWindows append theirs by the same index. If kVehicles grows without a new
// entry, the array still compiles, but the added tab holds null pointers.
const std::array<Tab, skinPanelUI::kVehicles> kTabs{
    Tab{"Bike Tab", "BIKE", vehicleTemplates::kBikeTabIcon, &skinPanelUI::PressBikeWindowButton},
    Tab{"Surf Tab", "SURF", vehicleTemplates::kSurfTabIcon, &skinPanelUI::PressSurfWindowButton},
    Tab{"Glider Tab", "GLIDER", vehicleTemplates::kGliderTabIcon,
        &skinPanelUI::PressGliderWindowButton},
};

// Builds one card: the button face itself carries the skinCellUI, and the icon and outline are
// stored in it for later changes. The parent is dereferenced at once, so it must not be null.
eng::GameObject* BuildCell(eng::Transform* parent) {
    eng::Button* face =
        eng::Widgets::MakeButton(*parent, "Skin Cell", {.size = kCellSize}, uiKit::kWhite, 44);
    eng::ColorTints tints;
    tints.pressed = {0.8f, 0.8f, 0.8f, 1.f};
    face->SetTints(tints);
    eng::Transform& t = face->transform();
    auto* cell = face->gameObject().AddComponent<skinCellUI>();
    face->onClick.Subscribe(cell, &skinCellUI::PressCellButton);

    // The icon takes no raycasts, so a tap on the picture lands on the card's button beneath it.
    eng::GameObject* iconObject = uiKit::FullScreen("Icon", t);
    eng::RectTransform::Of(*iconObject).Stretch({16, 16}, {16, 16});
    auto* icon = iconObject->AddComponent<eng::Image>();
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    cell->iconImage = icon;

    // A gold frame just inside the card and a tick in its corner.
    eng::GameObject* outline = uiKit::FullScreen("Outline", t);
    // A bar's centre lies half its width inside the card's edge: 125 - 6 = 119, so it covers 113
    // to 125 and ends flush with the card.
    const float edge = kCellSize.x * 0.5f - kOutlineWidth * 0.5f;
    for (const glm::vec2 side :
         {glm::vec2{0, 1}, glm::vec2{0, -1}, glm::vec2{1, 0}, glm::vec2{-1, 0}}) {
        // The sides with x = 0 are the top and bottom bars, 250 by 12; the other two are the
        // upright ones, 12 by 250.
        const glm::vec2 size = side.x == 0.f ? glm::vec2{kCellSize.x, kOutlineWidth}
                                             : glm::vec2{kOutlineWidth, kCellSize.y};
        uiKit::Panel("Frame", outline->transform(), uiKit::kCentre, side * edge, size, uiKit::kGold,
                     kOutlineWidth * 0.5f)
            ->SetRaycastTarget(false);
    }
    uiKit::Circle("Tick Badge", outline->transform(), {95, 95}, 64, uiKit::kGold)
        ->SetRaycastTarget(false);
    uiKit::Icon("Tick", outline->transform(), {95, 95}, 44, Icon::Check, uiKit::kInk);
    // Frame, badge and tick hang under one object, so switching that object on or off marks or
    // unmarks the whole cell.
    cell->outlineObj = outline;
    return &face->gameObject();
}

void BuildTabs(skinPanelUI& panel, eng::Transform& t) {
    for (size_t i = 0; i < kTabs.size(); ++i) {
        const Tab& tab = kTabs[i];
        // Tabs are centred at -280, 0 and 280. The highlight is 22 larger than its button both
        // ways, so an 11 wide gold rim shows around it.
        const float x = -280.f + 280.f * static_cast<float>(i);
        eng::Image* highlight =
            uiKit::Panel("Tab Highlight", t, uiKit::kTop, {x, -210}, {272, 172}, uiKit::kGold, 46);
        highlight->SetRaycastTarget(false);
        panel.buttonsBKG.emplace_back(&highlight->gameObject());
        eng::Button* button = uiKit::Button(tab.name, t, uiKit::kTop, {x, -210}, {250, 150},
                                            uiKit::kBlue, nullptr, 0);
        button->onClick.Subscribe(&panel, tab.press);
        eng::Image* icon = uiKit::Panel("Icon", button->transform(), uiKit::kCentre, {0, 14},
                                        {150, 110}, uiKit::kWhite, 0);
        icon->SetSprite(eng::SpriteCatalog::Get(tab.icon));
        icon->SetPreserveAspect(true);
        icon->SetRaycastTarget(false);
        uiKit::Label("Caption", button->transform(), uiKit::kBottom, {0, 24}, {240, 44},
                     tab.caption, 36);
    }
    // The borders stand halfway between neighbouring tabs. The middle highlight ends at 136 and
    // the right one starts at 144, so the 8 wide border at 140 exactly fills the space between
    // them.
    for (const float x : {-140.f, 140.f}) {
        eng::Image* border =
            uiKit::Panel("Tab Border", t, uiKit::kTop, {x, -210}, {8, 150}, uiKit::kWhite, 4);
        border->SetRaycastTarget(false);
        panel.borders.emplace_back(&border->gameObject());
    }
}

// Makes one window per vehicle, all at the same spot on the panel. What the panel gets is the
// inner container with the grid, not the window around it, so cells are to be added there.
void BuildWindows(skinPanelUI& panel, eng::Transform& t) {
    for (int i = 0; i < skinPanelUI::kVehicles; ++i) {
        eng::Image* window = uiKit::Panel("Skin Window", t, uiKit::kCentre, {0, 150}, {840, 640},
                                          {1.f, 1.f, 1.f, 0.08f}, 40);
        eng::GameObject* container = uiKit::FullScreen("Cells", window->transform());
        auto* grid = container->AddComponent<eng::GridLayout>();
        grid->cellSize = kCellSize;
        grid->spacing = {30, 30};
        grid->padding = {0, 0, 45, 0};
        // Three cells of 250 with two gaps of 30 take 810 of the window's 840; a fourth column
        // would not fit.
        grid->columns = 3;
        panel.containers.emplace_back(&container->transform());
    }
}

// Makes a wide button with an icon on the left and a caption beside it, and returns the button's
// own object, so callers can fetch the eng::Button from it. captionText may be null when the
// caption never needs to change.
eng::GameObject* PurchaseButton(const char* name, eng::Transform& t, float x, glm::vec4 color,
                                Icon icon, glm::vec4 iconColor, const char* caption,
                                eng::Text** captionText) {
    eng::Button* button =
        uiKit::Button(name, t, uiKit::kBottom, {x, 150}, {370, 170}, color, nullptr, 0);
    uiKit::Icon("Icon", button->transform(), {-110, 0}, 96, icon, iconColor);
    eng::Text* text = uiKit::Label("Caption", button->transform(), uiKit::kCentre, {50, 0},
                                   {210, 110}, caption, 70);
    text->SetBestFit(true);
    if (captionText) *captionText = text;
    return &button->gameObject();
}
}  // namespace

skinPanelUI* skinPanelTemplate::Build(eng::Transform& canvas) {
    // The holder's offset cancels kInPosition.y: with the panel at kInPosition its centre is 800 -
    // 960 = -160 from the canvas centre, so it covers -960 to 640. A change of kInPosition.y
    // therefore doesn't move the open panel up or down.
    eng::GameObject* holder =
        uiKit::Widget("Skins Panel Holder", canvas, uiKit::kCentre, kHolderOffset, kPanelSize);
    eng::Image* background = uiKit::Panel("Skins Panel", holder->transform(), uiKit::kCentre,
                                          {0, 0}, kPanelSize, {0.07f, 0.1f, 0.24f, 1.f}, 60);
    eng::Transform& t = background->transform();
    // The panel was made at the holder's centre; moving it here makes it start slid out.
    t.SetLocalPosition(skinPanelUI::kOutPosition);
    auto* panel = background->gameObject().AddComponent<skinPanelUI>();
    panel->randomPrice = kRandomPrice;
    panel->cellPrefab = kCellTemplate;

    uiKit::Label("Title", t, uiKit::kTop, {0, -70}, {600, 100}, "SKINS", 80, uiKit::kGold);
    eng::Button* close = uiKit::Button("Close Button", t, uiKit::kTopRight, {-80, -70}, {100, 100},
                                       uiKit::kRed, nullptr, 0);
    uiKit::Icon("Icon", close->transform(), {0, 0}, 64, Icon::Cross);
    close->onClick.Subscribe(panel, &skinPanelUI::PressSkinButton);

    BuildTabs(*panel, t);
    BuildWindows(*panel, t);
    uiKit::Label("Hint", t, uiKit::kCentre, {0, -235}, {820, 60}, "TAP A SKIN TO RIDE IT", 44);
    uiKit::Label("Random Hint", t, uiKit::kCentre, {0, -470}, {820, 100},
                 "OR WIN A RANDOM LOCKED ONE:", 40, uiKit::kGold);
    eng::Text* price = nullptr;
    // The two buttons are 370 wide and centred at -200 and 200, leaving 30 between them. The call
    // fills `price`, so priceText can be set only after it.
    panel->coinButtonObj = PurchaseButton("Coin Button", t, -200, uiKit::kGreen, Icon::Coin,
                                          uiKit::kGold, "0", &price);
    panel->priceText = price;
    panel->coinButtonObj->GetComponent<eng::Button>()->onClick.Subscribe(
        panel, &skinPanelUI::PressMoneyRandomButton);
    panel->videoButtonObj = PurchaseButton("Video Button", t, 200, uiKit::kOrange, Icon::Video,
                                           uiKit::kWhite, "FREE", nullptr);
    panel->videoButtonObj->GetComponent<eng::Button>()->onClick.Subscribe(
        panel, &skinPanelUI::PressVideoRandomButton);
    return panel;
}

void skinPanelTemplate::Register() { eng::Templates::Register(kCellTemplate, BuildCell); }

}  // namespace kestrel
