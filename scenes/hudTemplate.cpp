/*
 * Builds the level HUD from uiKit widgets and wires them into one upPanelUI. Build makes a
 * full-screen root, adds the panel component, then passes both to four builders, which create
 * their widgets and store in the component's fields those it needs to reach later. Texts and fill
 * amounts set here are starting values. Widgets created later are drawn over earlier siblings, so
 * the order of creation matters as well as the positions.
 */
#include "scenes/hudTemplate.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/uiKit.h"
#include "ui/upPanelUI.h"

namespace kestrel {

namespace {
using Icon = eng::SpriteShapes::Icon;
using glm::vec2;
using glm::vec4;

// The strip is laid out in the markers' ±195 units and drawn this much larger.
constexpr float kStripScale = 1.5f;

// The glow is created before the coin so that it lies behind it: 170 across against 96, it shows
// as a rim 37 wide. It starts hidden, and the panel reaches it through forceFieldObj.
void BuildMoney(upPanelUI& hud, eng::Transform& root) {
    eng::Image* pill =
        uiKit::Panel("Money", root, uiKit::kTopRight, {-200, -100}, {340, 116}, uiKit::kPanel, 58);
    eng::Transform& t = pill->transform();
    eng::Image* glow = uiKit::Circle("Force Field", t, {-112, 0}, 170, {1.f, 0.85f, 0.3f, 0.45f});
    glow->SetRaycastTarget(false);
    glow->gameObject().SetActive(false);
    uiKit::Icon("Coin", t, {-112, 0}, 96, Icon::Coin, uiKit::kGold);
    eng::Text* money =
        uiKit::Label("Money Text", t, uiKit::kCentre, {65, 0}, {210, 100}, "0", 66, uiKit::kGold);
    // Aligned left so the number starts at the same place beside the coin however many digits it
    // has: the coin ends at -64 and the text box begins at -40.
    money->SetAlignment(eng::TextAlignment::MiddleLeft);
    money->SetBestFit(true);
    hud.moneyObject = &pill->gameObject();
    hud.moneyText = money;
    hud.forceFieldObj = &glow->gameObject();
}

void BuildMap(upPanelUI& hud, eng::Transform& root) {
    eng::GameObject* area = uiKit::Widget("Map", root, uiKit::kTopLeft, {200, -160}, {340, 260});
    eng::Transform& t = area->transform();
    // The button gets no caption of its own, because the word and the number are separate labels
    // on its face. Their boxes meet at x = 40 (-160 to 40 and 40 to 160), so the number can change
    // without moving the word.
    eng::Button* button =
        uiKit::Button("Map Button", t, uiKit::kTop, {0, -60}, {340, 120}, uiKit::kBlue, nullptr, 0);
    button->onClick.Subscribe(&hud, &upPanelUI::PressMapButton);
    eng::Transform& face = button->transform();
    uiKit::Label("Map Caption", face, uiKit::kCentre, {-60, 0}, {200, 80}, "LEVEL", 50);
    hud.curLevelText =
        uiKit::Label("Cur Level Text", face, uiKit::kCentre, {100, 0}, {120, 100}, "1", 72);
    hud.curLevelText->SetBestFit(true);

    eng::Image* boss =
        uiKit::Panel("Boss Levels", t, uiKit::kTop, {0, -200}, {400, 96}, uiKit::kPanel, 48);
    eng::Transform& b = boss->transform();
    // A boss badge and how far away the boss is. The level numbers the boss search writes
    // stay, hidden: "5 > 6" told a new player nothing.
    uiKit::Circle("Boss Badge", b, {-150, 0}, 76, uiKit::kRed)->SetRaycastTarget(false);
    hud.nextIconImage = uiKit::Icon("Next Icon", b, {-150, 0}, 50, Icon::Star, uiKit::kGold);
    hud.bossInText =
        uiKit::Label("Boss In", b, uiKit::kCentre, {40, 0}, {290, 76}, "BOSS IN 4", 46);
    hud.bossInText->SetBestFit(true);
    hud.nextAwardLevelText =
        uiKit::Label("Next Award Level", b, uiKit::kCentre, {30, 0}, {72, 80}, "5", 50);
    hud.lastIconImage = uiKit::Icon("Last Icon", b, {80, 0}, 40, Icon::Right, uiKit::kWhite);
    hud.lastAwardLevelText =
        uiKit::Label("Last Award Level", b, uiKit::kCentre, {126, 0}, {72, 80}, "6", 44);
    for (eng::Text* number : {hud.nextAwardLevelText.get(), hud.lastAwardLevelText.get()}) {
        number->SetBestFit(true);
        number->gameObject().SetActive(false);
    }
    hud.lastIconImage->gameObject().SetActive(false);
    hud.mapObject = area;
}

// Makes a marker from a white disc and a coloured dot 10 smaller, which leaves a white rim 5 wide:
// 34 holds a dot of 24. The dot is a child of the disc, so moving the returned rectangle moves
// both.
eng::RectTransform* Dash(const char* name, eng::Transform& dashes, float diameter, vec4 color) {
    eng::Image* ring = uiKit::Circle(name, dashes, {0, 0}, diameter, uiKit::kWhite);
    uiKit::Circle("Dot", ring->transform(), {0, 0}, diameter - 10.f, color);
    return &ring->rectTransform();
}

// Positions and sizes below are in unscaled strip units, so the 560 by 96 strip shows as 840 by
// 144. The bar spans -195 to 195, leaving 5 units to the level badge, whose right edge is at -200.
void BuildLevelStrip(upPanelUI& hud, eng::Transform& root) {
    eng::GameObject* strip = uiKit::Widget("Level Strip", root, uiKit::kTop, {0, -250}, {560, 96});
    strip->transform().SetLocalScale(glm::vec3{kStripScale});
    eng::Transform& t = strip->transform();
    uiKit::Panel("Strip Back", t, uiKit::kCentre, {0, 0}, {560, 96}, uiKit::kPanel, 48);
    uiKit::Circle("Level Badge", t, {-238, 0}, 76, uiKit::kGold);
    hud.levelText =
        uiKit::Label("Level Text", t, uiKit::kCentre, {-238, 0}, {76, 70}, "1", 44, uiKit::kWhite);
    hud.levelText->SetBestFit(true);
    uiKit::Icon("Finish Flag", t, {238, 0}, 56, Icon::Star, uiKit::kGold);
    uiKit::Panel("Bar Track", t, uiKit::kCentre, {0, 0}, {390, 26}, {0.f, 0.f, 0.f, 0.5f}, 13);
    eng::Image* fill =
        uiKit::Panel("Bar Fill", t, uiKit::kCentre, {0, 0}, {390, 26}, uiKit::kGreen, 13);
    // The fill has the same place and size as the track and is revealed from the left: an amount
    // of 0.25 shows 97.5 of the 390 units, up to x = -97.5.
    fill->SetFill(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left);
    fill->SetFillAmount(0.f);
    hud.fillImage = fill;
    eng::Transform& dashes =
        uiKit::Widget("Dashes", t, uiKit::kCentre, {0, 0}, {390, 0})->transform();
    // The player's marker last, so it is drawn over the bots'.
    hud.dash2 = Dash("Dash Bot 1", dashes, 34, uiKit::kRed);
    hud.dash3 = Dash("Dash Bot 2", dashes, 34, uiKit::kBlue);
    hud.dash1 = Dash("Dash Player", dashes, 44, uiKit::kGold);
    // Markers start at the left end of the bar, in line with its empty fill. The bar's width and
    // kDashRange describe the same span, so change them together.
    for (eng::RectTransform* dash : {hud.dash1.get(), hud.dash2.get(), hud.dash3.get()})
        dash->transform().SetLocalPosition({-upPanelUI::kDashRange, 0.f, 0.f});
    hud.levelObject = strip;
}

void BuildTrafficLight(upPanelUI& hud, eng::Transform& root) {
    // Lying across, just under the level strip (which comes in with the green lamp): clear of
    // the racers' heads and their name labels, which stay below kLabelTop.
    eng::Image* housing = uiKit::Panel("Traffic Light", root, uiKit::kCentre, {0, 520}, {500, 190},
                                       {0.1f, 0.1f, 0.13f, 0.95f}, 64);
    eng::Transform& t = housing->transform();
    // Lamps 136 wide at a spacing of 155 leave gaps of 19, and the outer ones end at 223, inside
    // the housing's half width of 250.
    const std::array<float, 3> across{-155.f, 0.f, 155.f};
    std::array<eng::Image*, 3> lamps{};
    for (size_t i = 0; i < lamps.size(); ++i)
        lamps[i] = uiKit::Circle("Lamp", t, {across[i], 0}, 136, uiKit::kLampOff);
    // The lamps share one name, so these fields are what tells them apart, numbered from left to
    // right.
    hud.trafficLight1 = lamps[0];
    hud.trafficLight2 = lamps[1];
    hud.trafficLight3 = lamps[2];
    hud.trafficLightObj = &housing->gameObject();
    housing->gameObject().SetActive(false);
}
}  // namespace

upPanelUI* hudTemplate::Build(eng::Transform& canvas) {
    eng::GameObject* root = uiKit::FullScreen("Up Panel", canvas);
    // Added before the builders run, since they write into its fields and subscribe the map button
    // to it.
    auto* hud = root->AddComponent<upPanelUI>();
    BuildLevelStrip(*hud, root->transform());
    BuildMap(*hud, root->transform());
    BuildMoney(*hud, root->transform());
    BuildTrafficLight(*hud, root->transform());
    return hud;
}

}  // namespace kestrel
