/*
 * Builds the two ad screens out of UI objects in code and registers the builders under the
 * template names that localAdMediationSdk defines. The house ad is a tree with a localAdPage at
 * its root: the builder fills the page's pointers to the buttons, badge, progress fill and texts,
 * which are the page's handles on the tree. The banner is a plain strip with no page component and
 * no such pointers. Register has to run before either template is asked for by name.
 */
#include "scenes/adTemplates.h"

#include <memory>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneCover.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "scenes/uiKit.h"
#include "services/localAdMediationSdk.h"
#include "services/localAdPage.h"

namespace kestrel {

namespace {

using Icon = eng::SpriteShapes::Icon;

// Paints used by the ads alone; the colours shared with the other pages come from uiKit.
constexpr glm::vec4 kSkyTop{0.33f, 0.71f, 1.f, 1.f};
constexpr glm::vec4 kSkyBottom{0.07f, 0.18f, 0.45f, 1.f};
constexpr glm::vec4 kGrass{0.28f, 0.74f, 0.32f, 1.f};
constexpr glm::vec4 kRoad{0.24f, 0.25f, 0.3f, 1.f};
constexpr glm::vec4 kWater{0.16f, 0.55f, 0.92f, 1.f};
constexpr glm::vec4 kLava{1.f, 0.38f, 0.1f, 1.f};
constexpr glm::vec4 kSmallPrint{0.75f, 0.82f, 1.f, 1.f};
constexpr glm::vec4 kBannerInk{0.1f, 0.12f, 0.22f, 1.f};
constexpr glm::vec4 kBannerGrey{0.38f, 0.41f, 0.5f, 1.f};

// Gives an ad a canvas of its own, so its sorting order ranks it as a whole: the house ad at 1000
// is drawn over the banner at 900.
eng::GameObject* CanvasRoot(const char* name, eng::Transform* parent, int sortingOrder) {
    eng::GameObject* root = eng::GameObject::Create(name, parent);
    root->AddComponent<eng::Canvas>()->SetSortingOrder(sortingOrder);
    return root;
}

// The small gold "AD" tag every ad carries.
void AdBadge(eng::Transform& parent, glm::vec2 anchor, glm::vec2 position, float scale) {
    // Box, corner radius and lettering all take the same factor, so the tag keeps its proportions:
    // at 0.5 it is 55 by 32 with size 22 text.
    eng::Image* badge = uiKit::Panel("Ad Badge", parent, anchor, position,
                                     {110.f * scale, 64.f * scale}, uiKit::kGold, 16.f * scale);
    // The tag must not catch taps meant for the ad beneath it.
    badge->SetRaycastTarget(false);
    eng::Widgets::MakeText(badge->transform(), "Text", {.size = {110.f * scale, 64.f * scale}},
                           "AD", 44.f * scale, uiKit::kInk);
}

// A strip of course ground: the game's three kinds of going, side by side.
void Course(eng::Transform& art) {
    // The grass comes first because the three stretches lie on top of it.
    uiKit::Panel("Grass", art, uiKit::kBottom, {0, 150}, {860, 300}, kGrass, 60)
        ->SetRaycastTarget(false);
    // Road and water are both 300 wide with their places 310 apart, which leaves a strip of 10
    // units of grass between them.
    uiKit::Panel("Road", art, uiKit::kBottom, {-250, 120}, {300, 100}, kRoad, 20)
        ->SetRaycastTarget(false);
    uiKit::Panel("Water", art, uiKit::kBottom, {60, 120}, {300, 100}, kWater, 20)
        ->SetRaycastTarget(false);
    uiKit::Panel("Lava", art, uiKit::kBottom, {310, 120}, {160, 100}, kLava, 20)
        ->SetRaycastTarget(false);
}

// The artwork of the house ad: sky, sun, course, and the three modes' buttons as icons.
void Artwork(eng::Transform& ad) {
    eng::Image* art =
        uiKit::Panel("Artwork", ad, uiKit::kCentre, {0, 200}, {860, 860}, uiKit::kWhite, 60);
    // The colour changes only from top to bottom, so a few columns of pixels are enough and the
    // image stretches them to its width.
    art->SetSprite(eng::SpriteShapes::Gradient(8, 128, kSkyTop, kSkyBottom));
    eng::Transform& a = art->transform();
    uiKit::Circle("Sun", a, {310, 100}, 110, uiKit::kGold)->SetRaycastTarget(false);
    Course(a);
    // Colours and names are paired by index, and the loop below counts to a fixed 3. A further
    // mode needs an entry in both arrays, a new bound and a narrower spacing.
    const glm::vec4 modes[] = {uiKit::kBlue, uiKit::kGreen, uiKit::kOrange};
    const char* names[] = {"BIKE", "SURF", "GLIDE"};
    for (int i = 0; i < 3; ++i) {
        // Gives -250, 0 and 250, so the row is centred on the artwork.
        const float x = -250.f + 250.f * static_cast<float>(i);
        uiKit::Circle("Mode", a, {x, -60}, 160, modes[i])->SetRaycastTarget(false);
        uiKit::Label("Mode Name", a, uiKit::kCentre, {x, -60}, {180, 70}, names[i], 40);
    }
    uiKit::Label("Title", a, uiKit::kTop, {0, -110}, {840, 150}, "KESTRELMARK", 100);
    uiKit::Label("Tagline", a, uiKit::kTop, {0, -215}, {820, 90}, "SWITCH AT THE RIGHT MOMENT", 44,
                 uiKit::kGold);
}

// "4.8" and five stars.
void Rating(eng::Transform& ad) {
    uiKit::Label("Rating", ad, uiKit::kCentre, {-230, -330}, {160, 90}, "4.8", 64, uiKit::kGold);
    // Stars at x = -110, -30, 50, 130 and 210, on the same height as the figure to their left.
    for (int i = 0; i < 5; ++i)
        uiKit::Icon("Star", ad, {-110.f + 80.f * static_cast<float>(i), -330}, 66, Icon::Star,
                    uiKit::kGold);
}

// Returns the root of a finished tree. The page component is added first, and its pointers are
// filled in one by one as the parts they name are made.
eng::GameObject* BuildHouseAd(eng::Transform* parent) {
    eng::GameObject* root = CanvasRoot("House Ad", parent, adTemplates::kPageSortingOrder);
    eng::RectTransform::Of(*root);
    auto* page = root->AddComponent<localAdPage>();

    // The whole ad is one tappable area; what lies on it belongs to it.
    eng::GameObject* ad = uiKit::FullScreen("Ad", root->transform());
    ad->AddComponent<eng::Image>()->SetSprite(
        eng::SpriteShapes::Gradient(8, 256, {0.05f, 0.1f, 0.3f, 1.f}, {0.02f, 0.03f, 0.1f, 1.f}));
    auto* adButton = ad->AddComponent<eng::Button>();
    // A scale of 1 keeps the full-screen ad from shrinking while it is held down.
    adButton->SetPressedScale(1.f);
    page->adButton = adButton;
    eng::Transform& t = ad->transform();

    AdBadge(t, uiKit::kTopLeft, {110, -110}, 1.f);
    Artwork(t);
    Rating(t);
    uiKit::Label("Pitch", t, uiKit::kCentre, {0, -430}, {900, 90},
                 "BIKE, SURF AND GLIDE TO THE FINISH", 40);
    eng::Image* play =
        uiKit::Panel("Play Now", t, uiKit::kCentre, {0, -590}, {640, 170}, uiKit::kGreen, 50);
    // Only looks like a button: it ignores taps, so they land on the ad's own button underneath.
    play->SetRaycastTarget(false);
    uiKit::Label("Caption", play->transform(), uiKit::kCentre, {0, 0}, {600, 150}, "PLAY NOW", 80);

    // Icon and text hang under one widget, so the single rewardBadge pointer covers them both.
    eng::GameObject* reward = uiKit::Widget("Reward Badge", t, uiKit::kTop, {0, -250}, {900, 110});
    uiKit::Icon("Video", reward->transform(), {-405, 0}, 76, Icon::Video, uiKit::kGold);
    uiKit::Label("Text", reward->transform(), uiKit::kCentre, {45, 0}, {760, 100},
                 "WATCH TO THE END FOR A REWARD", 36, uiKit::kGold);
    page->rewardBadge = reward;

    // Progress of the countdown along the bottom.
    eng::Image* track =
        uiKit::Panel("Progress", t, uiKit::kBottom, {0, 150}, {900, 36}, {1.f, 1.f, 1.f, 0.2f}, 18);
    eng::Image* fill = uiKit::Panel("Fill", track->transform(), uiKit::kCentre, {0, 0}, {900, 36},
                                    uiKit::kGold, 18);
    // The bar grows from the left as its fill amount rises. No amount is set here; the page has
    // the pointer for that.
    fill->SetFill(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left);
    page->progressFill = fill;
    // Countdown and small print are made with empty text; the page's pointers are the way to give
    // them words.
    page->countdownText =
        uiKit::Label("Countdown", t, uiKit::kBottom, {0, 240}, {900, 100}, "", 54);
    page->smallPrint =
        uiKit::Label("Small Print", t, uiKit::kBottom, {0, 70}, {900, 60}, "", 34, kSmallPrint);

    // On the page, not on the ad: a tap here closes rather than clicks.
    eng::Button* close =
        uiKit::Button("Close Button", root->transform(), uiKit::kTopRight, {-110, -110}, {130, 130},
                      {0.2f, 0.22f, 0.3f, 1.f}, nullptr, 0);
    // The button was made without a caption, so this cross is its only mark.
    uiKit::Icon("Cross", close->transform(), {0, 0}, 80, Icon::Cross);
    page->closeButton = close;
    page->closeButtonObj = &uiKit::RootOf(*close);
    return root;
}

// Builds the strip along the bottom edge. It takes its height from adTemplates::kBannerHeight, the
// figure the race pages also keep clear of, so change the height there and not here.
eng::GameObject* BuildBanner(eng::Transform* parent) {
    eng::GameObject* root = CanvasRoot("Banner", parent, adTemplates::kBannerSortingOrder);
    eng::RectTransform& strip =
        eng::Widgets::MakeRect(root->transform(), localAdMediationSdk::kBannerStrip, {});
    // The anchors run from the left edge to the right, so the width of 0 means no more than the
    // canvas itself: the strip fits any screen width. With the pivot on its lower edge it rises
    // 150 units from the bottom.
    strip.Place({0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0, 0}, {0, adTemplates::kBannerHeight});
    strip.gameObject().AddComponent<eng::Image>()->SetColor(uiKit::kWhite);
    strip.gameObject().AddComponent<eng::SceneCover>();
    eng::Transform& t = strip.transform();
    const glm::vec2 kLeft{0.f, 0.5f};
    const glm::vec2 kRight{1.f, 0.5f};
    eng::Image* icon = uiKit::Panel("Icon", t, kLeft, {130, -6}, {104, 104}, uiKit::kBlue, 26);
    uiKit::Icon("Play", icon->transform(), {0, 0}, 70, Icon::Play);
    eng::Text* name = eng::Widgets::MakeText(
        t, "Name", {.anchor = kLeft, .position = {480, 24}, .size = {560, 60}}, "KESTRELMARK", 46,
        kBannerInk);
    // Both lines have the same x and width, so aligning them left makes them start on one edge
    // beside the icon.
    name->SetAlignment(eng::TextAlignment::MiddleLeft);
    eng::Text* line = eng::Widgets::MakeText(
        t, "Line", {.anchor = kLeft, .position = {480, -30}, .size = {560, 50}},
        "Race, surf and glide to the finish", 30, kBannerGrey);
    line->SetAlignment(eng::TextAlignment::MiddleLeft);
    line->SetBold(false);
    eng::Image* play = uiKit::Panel("Play", t, kRight, {-150, 0}, {220, 96}, uiKit::kGreen, 48);
    uiKit::Label("Caption", play->transform(), uiKit::kCentre, {0, 0}, {200, 90}, "PLAY", 46);
    // Half size, at the strip's upper left corner, over the edge of the icon's side.
    AdBadge(t, {0.f, 1.f}, {34, -20}, 0.5f);
    return root;
}

}  // namespace

// Passes the builder functions, not finished objects, so every call of a builder makes a new tree
// under the parent it is given. The names are the SDK's own constants, which keeps both sides on
// the same keys.
void adTemplates::Register() {
    eng::Templates::Register(localAdMediationSdk::kPageTemplate, BuildHouseAd);
    eng::Templates::Register(localAdMediationSdk::kBannerTemplate, BuildBanner);
}

}  // namespace kestrel
