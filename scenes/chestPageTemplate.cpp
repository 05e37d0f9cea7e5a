/*
 * Makes the chest models, the icons drawn from them and the page where the player picks a chest.
 * Register puts the two models and two icons on file by name, and Build looks the icons up by
 * name, so Register must run first. Build then lays out the grid of chests and, over it, a hidden
 * prize card, and fills the pointers of the chestOpenUI it returns. Presses on the chests and on
 * the next button go to that component's methods.
 */
#include "scenes/chestPageTemplate.h"

#include <array>
#include <string>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "scenes/lowPolyShapes.h"
#include "scenes/modelIcon.h"
#include "scenes/uiKit.h"
#include "ui/chestOpenUI.h"
#include "ui/chestUI.h"

namespace kestrel {

namespace {
using eng::Primitives;
using glm::vec3;
using glm::vec4;

constexpr vec4 kWood{0.62f, 0.34f, 0.13f, 1.f};
constexpr vec4 kDarkWood{0.42f, 0.22f, 0.08f, 1.f};
constexpr vec4 kMetal{1.f, 0.78f, 0.2f, 1.f};
constexpr vec4 kKeyhole{0.15f, 0.1f, 0.06f, 1.f};
constexpr vec4 kGoldCoins{1.f, 0.86f, 0.25f, 1.f};
// Seen from the front (+Z), a little from above and the side.
constexpr vec3 kChestView{-0.5f, -0.45f, -1.f};
// One resolution for both icons, though the prize card shows its picture about twice as large as a
// grid chest.
constexpr int kChestPixels = 256;

// The lid: the upper half of a log lying along X (its lower half sinks into the box), with
// two metal bands; built around its hinge at the back top edge of the box.
void Lid(eng::Transform& chest, float openDegrees) {
    // The pivot is at the box's top back edge and the log's centre 0.4 in front of it, so turning
    // the pivot swings the whole lid. Closed, the centre is at height 0.6 over the middle of the
    // box; at 110 degrees it has moved to about 0.98 high and 0.54 behind the middle. The angle is
    // negated because a negative turn about X lifts the front.
    eng::Transform& hinge = eng::GameObject::Create("Lid", &chest)->transform();
    hinge.SetLocalPosition({0.f, 0.6f, -0.4f});
    hinge.SetLocalEulerAngles({-openDegrees, 0.f, 0.f});
    const vec3 roll{0.f, 0.f, 90.f};
    lowPolyShapes::Shape(hinge, Primitives::Cylinder(), kWood, {0.f, 0.f, 0.4f}, {0.8f, 1.2f, 0.8f},
                         roll);
    // The same x as the bands on the box, so they meet when the lid is shut. Being 0.84 across
    // against 0.8, they stand 0.02 proud of the wood.
    for (float x : {-0.38f, 0.38f})
        lowPolyShapes::Shape(hinge, Primitives::Cylinder(), kMetal, {x, 0.f, 0.4f},
                             {0.84f, 0.1f, 0.84f}, roll);
}

// A wooden chest with metal bands and a lock, 1.2 m wide, standing on its origin.
eng::GameObject* BuildChest(eng::Transform* parent, bool open) {
    eng::GameObject* chest = eng::GameObject::Create(open ? "Open Chest" : "Chest", parent);
    eng::Transform& c = chest->transform();
    lowPolyShapes::Shape(c, Primitives::Box(), kWood, {0.f, 0.3f, 0.f}, {1.2f, 0.6f, 0.8f});
    // The base board is 0.04 wider and deeper than the box, so it shows as a ledge of 0.02 all
    // round.
    lowPolyShapes::Shape(c, Primitives::Box(), kDarkWood, {0.f, 0.04f, 0.f}, {1.24f, 0.08f, 0.84f});
    // Slightly taller and deeper than the box, which keeps the metal's faces from coinciding with
    // the wood's.
    for (float x : {-0.38f, 0.38f})
        lowPolyShapes::Shape(c, Primitives::Box(), kMetal, {x, 0.3f, 0.f}, {0.1f, 0.62f, 0.82f});
    Lid(c, open ? 110.f : 0.f);
    if (open) {
        // Heaped gold showing over the rim.
        lowPolyShapes::Shape(c, Primitives::Box(), kGoldCoins, {0.f, 0.56f, 0.f},
                             {1.1f, 0.08f, 0.7f});
        // The box is a solid block with its top at 0.6, so the coins' centres are all above that.
        // Places are fixed, which makes every render of the model alike.
        const std::array<vec3, 6> coins{vec3{-0.3f, 0.64f, 0.1f},  vec3{0.05f, 0.68f, -0.1f},
                                        vec3{0.32f, 0.63f, 0.15f}, vec3{-0.1f, 0.72f, 0.05f},
                                        vec3{0.2f, 0.7f, -0.15f},  vec3{-0.35f, 0.66f, -0.15f}};
        // Each coin's tilt comes from its own place, so they look tumbled without random numbers:
        // the first, at x -0.3 and z 0.1, leans -6 degrees about X and 3 about Z.
        for (const vec3& at : coins)
            lowPolyShapes::Shape(c, Primitives::Cylinder(), kMetal, at, {0.24f, 0.05f, 0.24f},
                                 {20.f * at.x, 0.f, 30.f * at.z});
    } else {
        // The lock plate runs from 0.38 to 0.66 in height, across the seam at 0.6 where lid meets
        // box, so only the closed chest has it.
        lowPolyShapes::Shape(c, Primitives::Box(), kMetal, {0.f, 0.52f, 0.42f},
                             {0.24f, 0.28f, 0.08f});
        // Its front is at z 0.475 and the plate's at 0.46, so the keyhole stands out just enough
        // to be seen.
        lowPolyShapes::Shape(c, Primitives::Box(), kKeyhole, {0.f, 0.5f, 0.465f},
                             {0.06f, 0.12f, 0.02f});
    }
    return chest;
}

eng::Image* Picture(const char* name, eng::Transform& parent, glm::vec2 position, glm::vec2 size,
                    const char* sprite) {
    eng::Image* image =
        uiKit::Panel(name, parent, uiKit::kCentre, position, size, uiKit::kWhite, 0);
    image->SetSprite(eng::SpriteCatalog::Get(sprite));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// The nine chests, three rows of three; each is its own button and prize.
void BuildChests(chestOpenUI& page, eng::Transform& container) {
    eng::GameObject* group =
        uiKit::Widget("Chests", container, uiKit::kCentre, {0, -20}, {1000, 1000});
    page.chestObj = group;
    using Press = void (chestOpenUI::*)();
    // The handlers take no argument, so each chest needs a method of its own, and the order here
    // ties grid place i to PressChest(i + 1). With a larger kMaxChests the array would still
    // compile, but its extra entries would be null; add a handler for every new chest.
    const std::array<Press, chestOpenUI::kMaxChests> presses{
        &chestOpenUI::PressChest1, &chestOpenUI::PressChest2, &chestOpenUI::PressChest3,
        &chestOpenUI::PressChest4, &chestOpenUI::PressChest5, &chestOpenUI::PressChest6,
        &chestOpenUI::PressChest7, &chestOpenUI::PressChest8, &chestOpenUI::PressChest9};
    for (int i = 0; i < chestOpenUI::kMaxChests; ++i) {
        // Fills the rows from left to right and top to bottom. For i = 5 the column is 2 and the
        // row 1, which gives (320, 0).
        const glm::vec2 at{-320.f + 320.f * static_cast<float>(i % 3),
                           310.f - 310.f * static_cast<float>(i / 3)};
        // A sibling made before the button, not a child of it: it lies behind the chest and keeps
        // its size when the pressed chest shrinks.
        uiKit::Panel("Chest Shadow", group->transform(), uiKit::kCentre, at + glm::vec2{0, -95},
                     {230, 50}, {0.f, 0.f, 0.f, 0.3f}, 25)
            ->SetRaycastTarget(false);
        const std::string name = "Chest " + std::to_string(i + 1);
        eng::Button* button = eng::Widgets::MakeButton(
            group->transform(), name,
            {.anchor = uiKit::kCentre, .position = at, .size = {280, 250}}, uiKit::kWhite, 0.f);
        // Relies on MakeButton putting an Image on the button's own object; the plain white box is
        // swapped for the chest's icon.
        auto* image = button->GetComponent<eng::Image>();
        image->SetSprite(eng::SpriteCatalog::Get(chestPageTemplate::kChestIcon));
        image->SetPreserveAspect(true);
        button->SetPressedScale(0.9f);
        button->onClick.Subscribe(&page, presses[static_cast<size_t>(i)]);
        // Appended in loop order, so allChestUI[i] belongs to the chest whose press handler is
        // presses[i].
        page.allChestUI.emplace_back(button->gameObject().AddComponent<chestUI>());
    }
}

// The prize card: the open chest and its coins, or the won skin; then the next button.
void BuildReward(chestOpenUI& page, eng::Transform& container) {
    eng::GameObject* reward = uiKit::FullScreen("Reward", container);
    eng::Transform& r = reward->transform();
    // Unlike the decorations, this panel is left able to catch taps, so the chests under it cannot
    // be pressed while the prize is shown.
    uiKit::Panel("Reward Dim", r, uiKit::kCentre, {0, 0}, {1080, 1920}, {0.02f, 0.03f, 0.1f, 0.6f},
                 0);
    eng::Transform& card =
        uiKit::Panel("Card", r, uiKit::kCentre, {0, 40}, {860, 940}, {0.13f, 0.19f, 0.45f, 1.f}, 64)
            ->transform();
    uiKit::Rays("Rays", card, {0, 90}, 840, {1.f, 0.82f, 0.3f, 0.9f});
    uiKit::Circle("Glow", card, {0, 90}, 560, {0.62f, 0.78f, 1.f, 1.f})->SetRaycastTarget(false);
    uiKit::Label("Found", card, uiKit::kCentre, {0, 400}, {800, 110}, "YOU FOUND", 80);
    // Starts out as the open chest; the page holds the pointer and can put a won skin's icon in
    // its place.
    page.rewardImage =
        Picture("Reward Image", card, {0, 90}, {520, 520}, chestPageTemplate::kOpenChestIcon);
    page.rewartText = uiKit::Label("Rewart Text", card, uiKit::kCentre, {40, -320}, {420, 190}, "0",
                                   140, uiKit::kGold);
    // A child of the number, so the coin is hidden or moved together with it. Its offset of -170
    // from the text at 40 puts it at -130 on the card.
    uiKit::Icon("Coin", page.rewartText->transform(), {-170, 0}, 130, eng::SpriteShapes::Icon::Coin,
                uiKit::kGold);
    eng::Button* next = uiKit::Button("Next Button", r, uiKit::kCentre, {0, -620}, {560, 180},
                                      uiKit::kBlue, "NEXT", 90);
    next->onClick.Subscribe(&page, &chestOpenUI::PressNextButton);
    // Part of the prize card, so the page is left only with a prize taken.
    page.buttonObj = &uiKit::RootOf(*next);
    page.rewardObj = reward;
    // Switched off apart from the page itself, so opening the page shows the chests without the
    // prize.
    reward->SetActive(false);
}
}  // namespace

// The small lambdas fix the open flag, since a template builder takes only a parent. The icon
// lambdas render a model by its template name, so the models must be registered by the time an
// icon is drawn.
void chestPageTemplate::Register() {
    eng::Templates::Register(kChest,
                             [](eng::Transform* parent) { return BuildChest(parent, false); });
    eng::Templates::Register(kOpenChest,
                             [](eng::Transform* parent) { return BuildChest(parent, true); });
    eng::SpriteCatalog::Register(
        kChestIcon, [] { return modelIcon::Render({kChest}, kChestView, kChestPixels); });
    eng::SpriteCatalog::Register(
        kOpenChestIcon, [] { return modelIcon::Render({kOpenChest}, kChestView, kChestPixels); });
}

// Assembles the page under the canvas and returns it inactive; the caller activates its object to
// show it.
chestOpenUI* chestPageTemplate::Build(eng::Transform& canvas) {
    eng::GameObject* root = uiKit::FullScreen("Chest Page", canvas);
    auto* background = root->AddComponent<eng::Image>();
    background->SetSprite(eng::SpriteShapes::Gradient(4, 256, {0.32f, 0.12f, 0.42f, 1.f},
                                                      {0.06f, 0.03f, 0.16f, 1.f}));
    auto* page = root->AddComponent<chestOpenUI>();
    page->minRewardCoins = kMinCoins;
    page->maxRewardCoins = kMaxCoins;
    eng::GameObject* container = uiKit::FullScreen("Container", root->transform());
    eng::Transform& c = container->transform();
    page->container = &c;
    uiKit::Panel("Ribbon", c, uiKit::kCentre, {0, 700}, {900, 170}, uiKit::kGold, 44);
    uiKit::Label("Ribbon Text", c, uiKit::kCentre, {0, 700}, {880, 160}, "PICK A CHEST!", 96);
    BuildChests(*page, c);
    uiKit::Label("Hint", c, uiKit::kCentre, {0, 545}, {900, 90}, "TAP A CHEST TO OPEN IT", 60);
    // Built last so that the dimming and the prize card lie over the ribbon, the chests and the
    // hint.
    BuildReward(*page, c);
    root->SetActive(false);
    return page;
}

}  // namespace kestrel
