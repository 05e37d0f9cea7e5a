/*
 * Assembles the lose page under the given canvas from uiKit parts and returns its root, hidden.
 * The page component sits on that root, so the restart click and the page share one object and
 * whoever shows it only has to activate it.
 */
#include "scenes/losePageTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "scenes/uiKit.h"
#include "ui/loosePageUI.h"

namespace kestrel {

eng::GameObject* losePageTemplate::Build(eng::Transform& canvas) {
    eng::GameObject* root = uiKit::FullScreen("Loose Page", canvas);
    // Dark enough that the finish area's big world labels do not show through the texts.
    root->AddComponent<eng::Image>()->SetColor({0.14f, 0.02f, 0.06f, 0.86f});
    auto* page = root->AddComponent<loosePageUI>();
    eng::Transform& t = root->transform();
    // The ribbon and its text share the centre (0, 520), and the badge and cross below share (0,
    // 180): move each pair together.
    uiKit::Panel("Ribbon", t, uiKit::kCentre, {0, 520}, {900, 170}, uiKit::kRed, 44);
    uiKit::Label("Ribbon Text", t, uiKit::kCentre, {0, 520}, {880, 160}, "LEVEL FAILED", 96);
    uiKit::Circle("Badge", t, {0, 180}, 300, uiKit::kInk);
    uiKit::Icon("Cross", t, {0, 180}, 190, eng::SpriteShapes::Icon::Cross, uiKit::kRed);
    uiKit::Label("Try Again", t, uiKit::kCentre, {0, -80}, {900, 100}, "TRY AGAIN!", 84);
    uiKit::Button("Restart Button", t, uiKit::kCentre, {0, -380}, {640, 190}, uiKit::kOrange,
                  "RESTART", 96)
        ->onClick.Subscribe(page, &loosePageUI::PressRestartButton);
    root->SetActive(false);
    return root;
}

}  // namespace kestrel
