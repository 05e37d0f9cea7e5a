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
eng::GameObject* Build(eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("No Money", parent);
    eng::RectTransform::Of(*root).Place(uiKit::kCentre, uiKit::kCentre, uiKit::kCentre, {0, 0},
                                        {820, 180});
    auto* image = root->AddComponent<eng::Image>();
    image->SetColor({0.86f, 0.18f, 0.2f, 0.96f});
    image->SetCornerRadius(70.f);
    image->SetRaycastTarget(false);
    auto* notice = root->AddComponent<noMoneyUI>();
    uiKit::Icon("Coin", root->transform(), {-320, 0}, 110, eng::SpriteShapes::Icon::Coin,
                uiKit::kGold);
    notice->myText = uiKit::Label("Text", root->transform(), uiKit::kCentre, {50, 0}, {620, 150},
                                  "NOT ENOUGH MONEY", 54);
    return root;
}
}  // namespace

void noMoneyTemplate::Register() { eng::Templates::Register(uiManager::kNoMoneyTemplate, Build); }

}  // namespace kestrel
