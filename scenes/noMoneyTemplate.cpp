/*
 * Registers two notice templates under the keys that uiManager names, so a notice is built when
 * its template is instantiated. Both go through one builder, which centres a coloured pill in the
 * given parent, adds noMoneyUI to it and hands that component its label. The coin flag picks
 * between two layouts.
 */
#include "scenes/noMoneyTemplate.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/uiKit.h"
#include "ui/noMoneyUI.h"
#include "ui/uiManager.h"

namespace kestrel {

namespace {
// A red pill with a message; the two notices differ only in what they say.
eng::GameObject* BuildNotice(eng::Transform* parent, const char* name, const char* message,
                             bool coin) {
    eng::GameObject* root = eng::GameObject::Create(name, parent);
    eng::RectTransform::Of(*root).Place(uiKit::kCentre, uiKit::kCentre, uiKit::kCentre, {0, 0},
                                        {820, 180});
    auto* image = root->AddComponent<eng::Image>();
    image->SetColor({0.86f, 0.18f, 0.2f, 0.96f});
    image->SetCornerRadius(70.f);
    image->SetRaycastTarget(false);
    auto* notice = root->AddComponent<noMoneyUI>();
    if (coin)
        uiKit::Icon("Coin", root->transform(), {-320, 0}, 110, eng::SpriteShapes::Icon::Coin,
                    uiKit::kGold);
    // The coin is 110 wide around x = -320 and ends at -265; the 620 wide label around x = 50
    // starts at -260, so they don't overlap. Without a coin the label is centred and wider.
    notice->myText =
        uiKit::Label("Text", root->transform(), uiKit::kCentre, {coin ? 50.f : 0.f, 0.f},
                     {coin ? 620.f : 760.f, 150.f}, message, 54);
    return root;
}
}  // namespace

void noMoneyTemplate::Register() {
    eng::Templates::Register(uiManager::kNoMoneyTemplate, [](eng::Transform* parent) {
        return BuildNotice(parent, "No Money", "NOT ENOUGH MONEY", /*coin=*/true);
    });
    eng::Templates::Register(uiManager::kSaveFailedTemplate, [](eng::Transform* parent) {
        return BuildNotice(parent, "Save Failed", "Progress could not be saved", /*coin=*/false);
    });
}

}  // namespace kestrel
