/*
 * Builds the upgrade shop, a row of vehicle cards sharing one startUpgradesUI. The cards differ
 * only in the data of kCards, which also names, through pointers to members, the shop's fields
 * that a card has to fill. Build creates the area and the component, then calls BuildCard for each
 * entry, which makes the widgets, subscribes the press method and stores the results in those
 * fields.
 */
#include "scenes/startUpgradesTemplate.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "scenes/uiKit.h"
#include "scenes/vehicleTemplates.h"
#include "ui/startUpgradesUI.h"

namespace kestrel {

namespace {
using Icon = eng::SpriteShapes::Icon;
constexpr glm::vec2 kCardSize{300, 230};

// The pointers to members say which startUpgradesUI field receives each widget, so BuildCard needs
// no branch per vehicle. A new vehicle needs its own set of fields and a press method there.
struct Card {
    const char* name;
    const char* icon;
    glm::vec4 header;
    void (startUpgradesUI::*press)();
    eng::Ref<eng::Text> startUpgradesUI::*levelText;
    eng::Ref<eng::Text> startUpgradesUI::*priceText;
    eng::Ref<eng::GameObject> startUpgradesUI::*videoImage;
    eng::Ref<eng::Image> startUpgradesUI::*iconImage;
    eng::Ref<eng::GameObject> startUpgradesUI::*buttonObj;
};
using U = startUpgradesUI;
// Order here is order on screen, from left to right. Mixing up a member between two entries still
// compiles, as the types are the same, but one card would then overwrite the other's field.
const std::array<Card, U::kVehicles> kCards{
    Card{"Bike Upgrade", vehicleTemplates::kBikeTabIcon, uiKit::kRed, &U::PressBikeButton,
         &U::bikeLevelText, &U::bikePriceText, &U::bikeVideoImage, &U::bikeIconImage,
         &U::bikeButtonObj},
    Card{"Surf Upgrade", vehicleTemplates::kSurfTabIcon, uiKit::kBlue, &U::PressSurfButton,
         &U::surfLevelText, &U::surfPriceText, &U::surfVideoImage, &U::surfIconImage,
         &U::surfButtonObj},
    Card{"Glider Upgrade", vehicleTemplates::kGliderTabIcon, uiKit::kGreen, &U::PressGliderButton,
         &U::gliderLevelText, &U::gliderPriceText, &U::gliderVideoImage, &U::gliderIconImage,
         &U::gliderButtonObj},
};

void BuildCard(startUpgradesUI& shop, eng::Transform& area, const Card& card, float x) {
    eng::Button* button = uiKit::Button(card.name, area, uiKit::kCentre, {x, 0}, kCardSize,
                                        uiKit::kWhite, nullptr, 0);
    button->onClick.Subscribe(&shop, card.press);
    eng::Transform& face = button->transform();
    shop.*card.buttonObj = &button->gameObject();

    uiKit::Panel("Header", face, uiKit::kTop, {0, -34}, {kCardSize.x - 24, 56}, card.header, 24)
        ->SetRaycastTarget(false);
    // `shop.*card.levelText` reads as shop.*(card.levelText). The call after it needs the
    // parentheses, because -> binds tighter than .* does.
    shop.*card.levelText = uiKit::Label("Level Text", face, uiKit::kTop, {0, -34},
                                        {kCardSize.x - 40, 56}, "LEVEL 1", 40);
    (shop.*card.levelText)->SetBestFit(true);

    eng::Image* icon =
        uiKit::Panel("Icon", face, uiKit::kCentre, {0, 0}, {200, 110}, uiKit::kWhite, 0);
    icon->SetSprite(eng::SpriteCatalog::Get(card.icon));
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    shop.*card.iconImage = icon;

    shop.*card.priceText = uiKit::Label("Price Text", face, uiKit::kBottom, {0, 40},
                                        {kCardSize.x - 40, 70}, "0$", 58, uiKit::kGold);
    (shop.*card.priceText)->SetBestFit(true);
    // The ad badge takes the same place as the price and starts hidden, so a new card shows its
    // price.
    eng::Image* video =
        uiKit::Panel("Video Image", face, uiKit::kBottom, {0, 40}, {150, 64}, uiKit::kOrange, 28);
    video->SetRaycastTarget(false);
    uiKit::Icon("Video Icon", video->transform(), {0, 0}, 54, Icon::Video);
    video->gameObject().SetActive(false);
    shop.*card.videoImage = &video->gameObject();

    // The badge's centre is 14 inside the card's corner, at (136, 101). With a radius of 32 it
    // hangs 18 over both edges.
    const glm::vec2 corner = kCardSize * 0.5f - glm::vec2{14, 14};
    uiKit::Circle("Up Badge", uiKit::RootOf(*button).transform(), corner, 64, uiKit::kGreen)
        ->SetRaycastTarget(false);
    uiKit::Icon("Up Icon", uiKit::RootOf(*button).transform(), corner, 44, Icon::Up);
}
}  // namespace

startUpgradesUI* startUpgradesTemplate::Build(eng::Transform& page) {
    eng::GameObject* area =
        uiKit::Widget("Upgrade Shop", page, uiKit::kBottom, {0, 455}, {1000, kCardSize.y});
    auto* shop = area->AddComponent<startUpgradesUI>();
    // Centres at -330, 0 and 330 leave 30 between cards 300 wide; the outer edges at 480 stay
    // within the area's half width of 500.
    for (size_t i = 0; i < kCards.size(); ++i)
        BuildCard(*shop, area->transform(), kCards[i], -330.f + 330.f * static_cast<float>(i));
    return shop;
}

}  // namespace kestrel
