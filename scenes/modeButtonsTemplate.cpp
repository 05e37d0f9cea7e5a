#include "scenes/modeButtonsTemplate.h"

#include <array>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "scenes/uiKit.h"
#include "ui/buttonsPanelUI.h"

namespace kestrel {

namespace {
using glm::vec3;
using glm::vec4;
using Mode = gameplayManager::HeroLevelState;

constexpr int kIconPixels = 192;
constexpr vec4 kTyre{0.12f, 0.12f, 0.15f, 1.f};
constexpr vec4 kSteel{0.75f, 0.78f, 0.82f, 1.f};

void Part(eng::GameObject& model, vec3 at, vec3 scale, vec3 euler,
          const std::shared_ptr<eng::Mesh>& mesh, vec4 paint) {
    eng::GameObject* o = eng::GameObject::Create("Part", &model.transform());
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    o->transform().SetLocalEulerAngles(euler);
    o->AddComponent<eng::MeshRenderer>(mesh, eng::Material::Lit(paint));
}

// Low-poly stand-ins of the three vehicles, posed for a side view.
void BuildBike(eng::GameObject& m) {
    const vec4 paint{0.95f, 0.25f, 0.25f, 1.f};
    for (float z : {-0.55f, 0.55f})
        Part(m, {0, 0.35f, z}, {0.7f, 0.12f, 0.7f}, {0, 0, 90}, eng::Primitives::Cylinder(), kTyre);
    Part(m, {0, 0.62f, 0}, {0.22f, 0.22f, 1.f}, {-8, 0, 0}, eng::Primitives::Box(), paint);
    Part(m, {0, 0.85f, -0.2f}, {0.26f, 0.1f, 0.45f}, {}, eng::Primitives::Box(), kTyre);
    Part(m, {0, 0.9f, 0.5f}, {0.08f, 0.45f, 0.08f}, {-20, 0, 0}, eng::Primitives::Box(), kSteel);
    Part(m, {0, 1.12f, 0.58f}, {0.6f, 0.07f, 0.07f}, {}, eng::Primitives::Box(), kSteel);
}

void BuildSurf(eng::GameObject& m) {
    const vec4 paint{0.2f, 0.7f, 1.f, 1.f};
    Part(m, {0, 0.3f, 0}, {0.55f, 0.1f, 1.9f}, {}, eng::Primitives::Sphere(), paint);
    Part(m, {0, 0.36f, 0}, {0.12f, 0.03f, 1.6f}, {}, eng::Primitives::Box(), vec4{1.f});
    Part(m, {0, 0.17f, -0.7f}, {0.04f, 0.22f, 0.22f}, {}, eng::Primitives::Box(), kTyre);
}

void BuildGlider(eng::GameObject& m) {
    const vec4 paint{1.f, 0.72f, 0.18f, 1.f};
    Part(m, {0, 1.f, 0}, {2.4f, 0.06f, 0.9f}, {0, 0, 0}, eng::Primitives::Box(), paint);
    Part(m, {0, 1.02f, 0.1f}, {0.5f, 0.07f, 1.f}, {}, eng::Primitives::Box(), vec4{1.f});
    for (float x : {-0.35f, 0.35f})
        Part(m, {x, 0.6f, 0}, {0.05f, 0.8f, 0.05f}, {0, 0, x > 0 ? 25.f : -25.f},
             eng::Primitives::Box(), kSteel);
    Part(m, {0, 0.25f, 0}, {0.8f, 0.06f, 0.06f}, {}, eng::Primitives::Box(), kSteel);
}

std::shared_ptr<eng::Sprite> VehicleIcon(void (*build)(eng::GameObject&), vec3 viewDirection) {
    eng::GameObject* model = eng::GameObject::Create("Icon Model");
    build(*model);
    model->SetActive(false);
    eng::Renderer::IconView view;
    view.direction = viewDirection;
    auto& renderer = eng::World::Current().GetOrCreateSystem<eng::Renderer>();
    auto sprite = std::make_shared<eng::Sprite>(renderer.RenderIcon(*model, kIconPixels, view));
    eng::Destroy(model);
    return sprite;
}

struct ModeLook {
    const char* name;
    const char* caption;
    const char* key;
    void (*build)(eng::GameObject&);
    vec3 view;
    void (buttonsPanelUI::*press)();
};
}  // namespace

buttonsPanelUI* modeButtonsTemplate::Build(eng::Transform& canvas) {
    eng::GameObject* root =
        uiKit::Widget("Buttons Panel", canvas, uiKit::kBottom, {0, 250}, {1000, 320});
    auto* panel = root->AddComponent<buttonsPanelUI>();
    const std::array<ModeLook, 3> looks{
        ModeLook{"Bike Button",
                 "BIKE",
                 "1",
                 BuildBike,
                 {1.f, -0.35f, 0.3f},
                 &buttonsPanelUI::PressBikeButton},
        ModeLook{"Surf Button",
                 "SURF",
                 "2",
                 BuildSurf,
                 {1.f, -0.6f, 0.45f},
                 &buttonsPanelUI::PressSurfButton},
        ModeLook{"Glider Button",
                 "GLIDER",
                 "3",
                 BuildGlider,
                 {0.55f, -0.45f, 1.f},
                 &buttonsPanelUI::PressGliderButton},
    };
    for (size_t i = 0; i < looks.size(); ++i) {
        const ModeLook& look = looks[i];
        const float x = -300.f + 300.f * static_cast<float>(i);
        eng::Button* button =
            uiKit::Button(look.name, root->transform(), uiKit::kCentre, {x, 30},
                          buttonsPanelUI::kIdleSize, {0.97f, 0.97f, 1.f, 1.f}, nullptr, 0);
        button->onClick.Subscribe(panel, look.press);
        eng::GameObject* iconObject = uiKit::FullScreen("Icon", button->transform());
        eng::RectTransform::Of(*iconObject).Stretch({10, 10}, {10, 10});
        auto* icon = iconObject->AddComponent<eng::Image>();
        icon->SetSprite(VehicleIcon(look.build, look.view));
        icon->SetRaycastTarget(false);
        eng::GameObject& rowRoot = uiKit::RootOf(*button);
        uiKit::Circle("Key Badge", rowRoot.transform(), {80, 80}, 56, uiKit::kInk)
            ->SetRaycastTarget(false);
        uiKit::Label("Key", rowRoot.transform(), uiKit::kCentre, {80, 80}, {56, 56}, look.key, 34);
        uiKit::Label("Caption", root->transform(), uiKit::kCentre, {x, -110}, {260, 60},
                     look.caption, 44);
        panel->allHeroStates[i].myHeroState = static_cast<Mode>(i);
        panel->allHeroStates[i].buttonObject = &rowRoot;
    }
    return panel;
}

}  // namespace kestrel
