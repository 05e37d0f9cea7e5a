/*
 * Builds the win page's object tree in code and returns its winPageUI. Build puts a dimmed
 * full-screen root under the canvas, adds the page component, then has two helpers hang the reward
 * group and the multiplier group under that root. The helpers also fill the page's pointers and
 * subscribe its button handlers, so the component has to exist before they run. A transparent fade
 * goes in last, and the root is left inactive until something shows the page.
 */
#include "scenes/winPageTemplate.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/uiKit.h"
#include "ui/needleSwing.h"
#include "ui/winPageUI.h"

namespace kestrel {

namespace {
using Icon = eng::SpriteShapes::Icon;
using glm::vec2;
using glm::vec4;

// Width and height of the dial. Caption radius, needle length and chest offset are fractions of it
// and follow a change here; the text boxes, the hub and the container height are fixed numbers and
// do not.
constexpr float kDial = 760.f;
// The needle angle (degrees from straight up, clockwise) where the ×2 zone ends: the turn
// whose quaternion z component is the zone edge.
const float kZoneAngle = 2.f * std::asin(winPageUI::kZoneEdge) * 180.f / std::numbers::pi_v<float>;

// A zone of the dial from `from` to `to` degrees clockwise of straight up.
void Zone(eng::Transform& dial, float from, float to, vec4 color, const char* caption) {
    eng::Image* zone = uiKit::Circle("Zone", dial, {0, 0}, kDial, color);
    zone->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top, true);
    zone->SetFillAmount((to - from) / 360.f);
    // The fill runs clockwise from the top while a positive z turn goes counter-clockwise, so the
    // start angle is negated: from = -90 gives a turn of +90, and the sector starts at the left.
    zone->transform().SetLocalEulerAngles({0, 0, -from});
    zone->SetRaycastTarget(false);
    // The caption is a child of the dial, not of the turned zone, so its text stays upright.
    // Angles count from straight up, hence sine for x and cosine for y: the middle zone has mid =
    // 0 and r = 304, which puts its caption at (0, 304).
    const float mid = (from + to) * 0.5f * std::numbers::pi_v<float> / 180.f;
    const float r = kDial * 0.4f;
    uiKit::Label("Zone Caption", dial, uiKit::kCentre, {r * std::sin(mid), r * std::cos(mid)},
                 {180, 100}, caption, 76);
}

// A small chest of panels: lid, box and a golden lock.
eng::GameObject* Chest(eng::Transform& parent, vec2 position) {
    eng::GameObject* chest =
        uiKit::Widget("Chest Image", parent, uiKit::kCentre, position, {120, 104});
    eng::Transform& c = chest->transform();
    const vec4 wood{0.62f, 0.36f, 0.14f, 1.f};
    // The box spans y from -52 to 16 and the lid from 12 to 52, so they overlap by 4 and together
    // fill the widget's height of 104.
    uiKit::Panel("Box", c, uiKit::kCentre, {0, -18}, {120, 68}, wood, 14);
    uiKit::Panel("Lid", c, uiKit::kCentre, {0, 32}, {120, 40}, {0.74f, 0.45f, 0.18f, 1.f}, 22);
    uiKit::Panel("Band", c, uiKit::kCentre, {0, 0}, {22, 104}, uiKit::kGold, 6);
    uiKit::Icon("Lock", c, {0, 5}, 42, Icon::Lock, uiKit::kGold);
    return chest;
}

void BuildReward(winPageUI& page, eng::Transform& root) {
    eng::GameObject* group =
        uiKit::Widget("Container 1", root, uiKit::kCentre, {0, 560}, {960, 520});
    eng::Transform& g = group->transform();
    uiKit::Panel("Ribbon", g, uiKit::kCentre, {0, 150}, {900, 160}, uiKit::kGold, 40);
    uiKit::Label("Ribbon Text", g, uiKit::kCentre, {0, 150}, {880, 150}, "LEVEL COMPLETE!", 84,
                 uiKit::kWhite);
    eng::GameObject* particles =
        uiKit::Widget("Particles", g, uiKit::kCentre, {0, -80}, {700, 240});
    // Eight stars, 45 degrees apart on an ellipse, alternate between sizes 70 and 50: i = 0 lands
    // at (330, 0) with 70, i = 2 at (0, 120) with 70.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4.f;
        uiKit::Icon("Spark", particles->transform(), {330 * std::cos(a), 120 * std::sin(a)},
                    i % 2 ? 50.f : 70.f, Icon::Star, uiKit::kGold);
    }
    particles->SetActive(false);
    uiKit::Icon("Coin", g, {-170, -80}, 150, Icon::Coin, uiKit::kGold);
    page.moneyWinText = uiKit::Label("Money Win Text", g, uiKit::kCentre, {90, -80}, {360, 170},
                                     "0", 150, uiKit::kGold);
    page.moneyWinText->SetBestFit(true);
    page.particleObj = particles;
    page.container1 = &g;
}

void BuildMultiplier(winPageUI& page, eng::Transform& root) {
    eng::GameObject* group =
        uiKit::Widget("Container 2", root, uiKit::kCentre, {0, -330}, {960, 1100});
    eng::Transform& g = group->transform();

    eng::GameObject* fortuna = uiKit::Widget("Fortuna", g, uiKit::kCentre, {0, 210}, {kDial, 420});
    eng::Transform& f = fortuna->transform();
    eng::Transform& dial =
        uiKit::Widget("Dial", f, uiKit::kBottom, {0, 20}, {kDial, kDial})->transform();
    uiKit::Panel("Dial Base", f, uiKit::kBottom, {0, 10}, {kDial + 40, 40}, uiKit::kPanel, 20);
    // Neighbouring zones share the edge at plus or minus kZoneAngle, so the three cover the upper
    // half without gap or overlap.
    Zone(dial, -90.f, -kZoneAngle, {0.62f, 0.36f, 0.95f, 1.f}, "x3");
    Zone(dial, -kZoneAngle, kZoneAngle, uiKit::kGreen, "x2");
    Zone(dial, kZoneAngle, 90.f, uiKit::kOrange, "x3");
    // The chest side: a turn with a positive quaternion z, to the left.
    page.chestImageObj = Chest(dial, {-kDial * 0.2f, kDial * 0.055f});

    // The needle hangs from this small pivot, raised by half its own length (0.23 against 0.46 of
    // kDial), so its foot sits on the dial's centre and turning the pivot swings it around the
    // hub.
    eng::GameObject* pivot = uiKit::Widget("Mult Arrow", dial, uiKit::kCentre, {0, 0}, {10, 10});
    eng::Image* needle = uiKit::Panel("Needle", pivot->transform(), uiKit::kCentre,
                                      {0, kDial * 0.23f}, {34, kDial * 0.46f}, uiKit::kWhite, 17);
    needle->SetRaycastTarget(false);
    uiKit::Circle("Hub", dial, {0, 0}, 100, uiKit::kInk)->SetRaycastTarget(false);
    auto* swing = fortuna->AddComponent<needleSwing>();
    swing->needle = &pivot->transform();
    page.multArrow = &pivot->transform();
    page.fortunaObj = fortuna;

    eng::Button* multiply = uiKit::Button("Mult Button", g, uiKit::kCentre, {0, -170}, {720, 180},
                                          uiKit::kGreen, nullptr, 0);
    uiKit::Icon("Video", multiply->transform(), {-250, 0}, 110, Icon::Video);
    uiKit::Label("Mult Caption", multiply->transform(), uiKit::kCentre, {50, 0}, {520, 150},
                 "MULTIPLY", 90);
    multiply->onClick.Subscribe(&page, &winPageUI::PressMultiplyButton);
    page.multButton = multiply;

    eng::Button* decline = uiKit::Button("No Thanx Button", g, uiKit::kCentre, {0, -380},
                                         {520, 120}, {0.42f, 0.45f, 0.58f, 1.f}, "NO THANKS", 58);
    decline->onClick.Subscribe(&page, &winPageUI::PressNoThanxButton);
    page.noThanxButton = decline;
    page.container2 = &g;
}
}  // namespace

winPageUI* winPageTemplate::Build(eng::Transform& canvas) {
    eng::GameObject* root = uiKit::FullScreen("Win Page", canvas);
    auto* background = root->AddComponent<eng::Image>();
    background->SetColor({0.03f, 0.06f, 0.18f, 0.8f});
    auto* page = root->AddComponent<winPageUI>();
    BuildReward(*page, root->transform());
    BuildMultiplier(*page, root->transform());

    // Added after both groups so that it lies over them. It takes no raycasts, otherwise the
    // invisible image would keep clicks from the buttons below.
    eng::GameObject* fade = uiKit::FullScreen("Turn Off Image", root->transform());
    auto* black = fade->AddComponent<eng::Image>();
    black->SetColor({0.f, 0.f, 0.f, 0.f});
    black->SetRaycastTarget(false);
    page->turnOffImage = black;
    root->SetActive(false);
    return page;
}

}  // namespace kestrel
