#include "scenes/uiTestScene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldText.h"
#include "scenes/renderTestScene.h"

namespace kestrel {

namespace {

using eng::Image;
using eng::RectTransform;
using glm::vec2;
using glm::vec4;

const vec4 kPanel{0.08f, 0.1f, 0.2f, 0.8f};
const vec4 kGold{1.f, 0.8f, 0.15f, 1.f};
const vec4 kWhite{1.f, 1.f, 1.f, 1.f};

eng::GameObject* Widget(const char* name, eng::Transform& parent, vec2 anchor, vec2 position,
                        vec2 size) {
    eng::GameObject* o = eng::GameObject::Create(name, &parent);
    RectTransform::Of(*o).Place(anchor, anchor, {0.5f, 0.5f}, position, size);
    return o;
}

Image* Panel(const char* name, eng::Transform& parent, vec2 anchor, vec2 position, vec2 size,
             vec4 color, float radius) {
    Image* image = Widget(name, parent, anchor, position, size)->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return image;
}

eng::Text* Label(const char* name, eng::Transform& parent, vec2 anchor, vec2 position, vec2 size,
                 const char* text, float fontSize, vec4 color = kWhite) {
    eng::Text* label = Widget(name, parent, anchor, position, size)->AddComponent<eng::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetBold(true);
    label->SetColor(color);
    label->SetOutline({0.05f, 0.05f, 0.15f, 0.9f}, fontSize * 0.08f);
    return label;
}

// A vehicle-ish model drawn into an icon: a body on two wheels in the given colour.
std::shared_ptr<eng::Sprite> VehicleIcon(vec4 color, float length) {
    eng::GameObject* model = eng::GameObject::Create("Icon Model");
    auto part = [&](glm::vec3 at, glm::vec3 scale, vec4 paint, glm::vec3 euler) {
        eng::GameObject* o = eng::GameObject::Create("Part", &model->transform());
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalScale(scale);
        o->transform().SetLocalEulerAngles(euler);
        o->AddComponent<eng::MeshRenderer>(eng::Primitives::Box(), eng::Material::Lit(paint));
    };
    part({0, 0.6f, 0}, {0.4f, 0.35f, length}, color, {});
    for (float z : {-length * 0.4f, length * 0.4f})
        part({0, 0.3f, z}, {0.2f, 0.6f, 0.6f}, {0.15f, 0.15f, 0.2f, 1.f}, {0, 0, 0});
    model->SetActive(false);
    eng::Renderer::IconView side;
    side.direction = {1.f, -0.3f, 0.25f};
    auto& renderer = eng::World::Current().GetOrCreateSystem<eng::Renderer>();
    auto sprite = std::make_shared<eng::Sprite>(renderer.RenderIcon(*model, 160, side));
    eng::Destroy(model);
    return sprite;
}

// Moves the bar, the gauge and the coins; the mode buttons call PressMode.
class uiTestDriver : public eng::Behaviour {
  public:
    Image* bar = nullptr;
    Image* gauge = nullptr;
    eng::Text* percent = nullptr;
    eng::Text* coins = nullptr;
    eng::Text* mode = nullptr;
    std::array<RectTransform*, 3> modeButtons{};

    void Update() override {
        t_ += eng::Time::deltaTime;
        const float phase = t_ / 6.f - static_cast<float>(static_cast<int>(t_ / 6.f));
        bar->SetFillAmount(phase);
        gauge->SetFillAmount(phase);
        percent->SetText(std::to_string(static_cast<int>(phase * 100.f)) + "%");
        coins->SetText(std::to_string(1250 + static_cast<int>(t_ * 10.f)));
    }
    void PressBike() { PressMode(0, "BIKE"); }
    void PressSurf() { PressMode(1, "SURF"); }
    void PressGlider() { PressMode(2, "GLIDER"); }

  private:
    void PressMode(size_t row, const char* name) {
        for (size_t i = 0; i < modeButtons.size(); ++i)
            modeButtons[i]->SetSizeDelta(i == row ? vec2{300, 300} : vec2{270, 270});
        mode->SetText(std::string("MODE: ") + name);
    }
    float t_ = 0.f;
};

}  // namespace

void uiTestScene::Build() {
    renderTestScene::Build();

    if (eng::GameObject* head = eng::World::Current().activeScene().Find("Racer Head")) {
        auto* name = head->AddComponent<eng::WorldText>();
        name->SetText("PLAYER");
        name->SetFontSize(0.45f);
        name->offset = {0.f, 0.7f, 0.f};
        name->SetOutline({0.f, 0.f, 0.f, 1.f}, 0.04f);
    }

    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    eng::Transform& root = canvas->transform();
    auto* driver = canvas->gameObject().AddComponent<uiTestDriver>();
    const vec2 top{0.5f, 1.f}, bottom{0.5f, 0.f}, middle{0.5f, 0.5f};

    // Coin strip along the top.
    eng::Transform& strip =
        Panel("Strip", root, top, {0, -110}, {1020, 150}, kPanel, 75)->transform();
    Image* coin = Panel("Coin", strip, {0, 0.5f}, {85, 0}, {96, 96}, kGold, 0);
    coin->SetSprite(eng::SpriteShapes::MakeIcon(eng::SpriteShapes::Icon::Coin));
    driver->coins = Label("Coins", strip, {0, 0.5f}, {245, 0}, {200, 90}, "1250", 60, kGold);
    Panel("Bar Back", strip, middle, {110, 0}, {420, 44}, {0, 0, 0, 0.45f}, 22);
    driver->bar = Panel("Bar", strip, middle, {110, 0}, {420, 44}, {0.3f, 0.9f, 0.4f, 1}, 22);
    driver->bar->SetFill(Image::FillMethod::Horizontal);
    Label("Level", strip, {1, 0.5f}, {-80, 0}, {140, 90}, "7", 64);

    // Gauge and toggle at the middle right.
    Panel("Gauge Back", root, {1, 0.5f}, {-170, 300}, {220, 220}, kPanel, 110);
    driver->gauge = Panel("Gauge", root, {1, 0.5f}, {-170, 300}, {190, 190}, kGold, 95);
    driver->gauge->SetFill(Image::FillMethod::Radial360, Image::FillOrigin::Top);
    driver->percent = Label("Percent", root, {1, 0.5f}, {-170, 300}, {200, 80}, "0%", 48);
    Image* box = Panel("Toggle", root, {1, 0.5f}, {-170, 100}, {110, 110}, kWhite, 26);
    auto* toggle = box->gameObject().AddComponent<eng::Toggle>();
    Image* check =
        Panel("Check", box->transform(), middle, {0, 0}, {80, 80}, {0.1f, 0.6f, 0.2f, 1}, 0);
    check->SetSprite(eng::SpriteShapes::MakeIcon(eng::SpriteShapes::Icon::Check));
    toggle->SetCheckmark(check);
    toggle->SetIsOn(true);

    // Mode buttons with icons rendered from models, and the mode they chose.
    const std::array<vec4, 3> paints{vec4{0.95f, 0.25f, 0.25f, 1}, vec4{0.2f, 0.7f, 1.f, 1},
                                     vec4{1.f, 0.75f, 0.2f, 1}};
    const std::array<void (uiTestDriver::*)(), 3> presses{
        &uiTestDriver::PressBike, &uiTestDriver::PressSurf, &uiTestDriver::PressGlider};
    for (size_t i = 0; i < 3; ++i) {
        Image* face = Panel("Mode", root, bottom, {-330.f + 330.f * static_cast<float>(i), 420},
                            {270, 270}, kWhite, 60);
        auto* button = face->gameObject().AddComponent<eng::Button>();
        button->onClick.Subscribe(driver, presses[i]);
        Panel("Icon", face->transform(), middle, {0, 0}, {230, 230}, kWhite, 0)
            ->SetSprite(VehicleIcon(paints[i], 1.2f + 0.5f * static_cast<float>(i)));
        driver->modeButtons[i] = &face->rectTransform();
    }
    driver->mode = Label("Mode Name", root, bottom, {0, 640}, {800, 90}, "MODE: BIKE", 56);

    Image* start = Panel("Start", root, bottom, {0, 170}, {600, 170}, {0.2f, 0.8f, 0.3f, 1}, 85);
    start->gameObject().AddComponent<eng::Button>();
    Label("Start Label", start->transform(), middle, {0, 0}, {600, 170}, "START", 84);
}

}  // namespace kestrel
