/*
 * Lays a demo canvas over the 3D scene that renderTestScene builds. That scene has to come first,
 * because the name label is attached to an object looked up in it. A uiTestDriver on the canvas
 * object holds plain pointers to the widgets that change; Build fills them in, Update animates the
 * bar, gauge and counters, and the mode buttons call back into the same driver. The button icons
 * are pictures of small models that are built, rendered once and destroyed.
 */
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
#include "engine/ui/Widgets.h"
#include "engine/ui/WorldText.h"
#include "scenes/renderTestScene.h"

namespace kestrel {

namespace {

using eng::Image;
using eng::RectTransform;
using glm::vec2;
using glm::vec4;

// Separate from the uiKit constants of the same names, and kPanel has slightly different values,
// so a change to one does not reach the other.
const vec4 kPanel{0.08f, 0.1f, 0.2f, 0.8f};
const vec4 kGold{1.f, 0.8f, 0.15f, 1.f};
const vec4 kWhite{1.f, 1.f, 1.f, 1.f};

// A bold label with a dark rim, readable over the 3D scene.
eng::Text* Label(eng::Transform& parent, const char* name, const eng::Place& place,
                 const char* text, float fontSize, vec4 color = kWhite) {
    eng::Text* label = eng::Widgets::MakeText(parent, name, place, text, fontSize, color);
    // The rim grows with the text: size 60 gets 4.8.
    label->SetOutline({0.05f, 0.05f, 0.15f, 0.9f}, fontSize * 0.08f);
    return label;
}

// A vehicle-ish model drawn into an icon: a body on two wheels in the given colour.
std::shared_ptr<eng::Sprite> VehicleIcon(vec4 color, float length) {
    // The model exists only to be photographed: the sprite is made from it, then the model is
    // destroyed and the sprite returned.
    eng::GameObject* model = eng::GameObject::Create("Icon Model");
    auto part = [&](glm::vec3 at, glm::vec3 scale, vec4 paint, glm::vec3 euler) {
        eng::GameObject* o = eng::GameObject::Create("Part", &model->transform());
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalScale(scale);
        o->transform().SetLocalEulerAngles(euler);
        o->AddComponent<eng::MeshRenderer>(eng::Primitives::Box(), eng::Material::Lit(paint));
    };
    part({0, 0.6f, 0}, {0.4f, 0.35f, length}, color, {});
    // Wheels follow the body length: 1.2 puts them at z -0.48 and 0.48.
    for (float z : {-length * 0.4f, length * 0.4f})
        part({0, 0.3f, z}, {0.2f, 0.6f, 0.6f}, {0.15f, 0.15f, 0.2f, 1.f}, {0, 0, 0});
    // Switched off so it is not part of the visible scene; RenderIcon is handed the object
    // directly.
    model->SetActive(false);
    eng::Renderer::IconView side;
    side.direction = {1.f, -0.3f, 0.25f};
    // Creates the renderer if the world does not have one yet, so icons can be made while the
    // scene is still being built.
    auto& renderer = eng::World::Current().GetOrCreateSystem<eng::Renderer>();
    auto sprite = std::make_shared<eng::Sprite>(renderer.RenderIcon(*model, 160, side));
    eng::Destroy(model);
    return sprite;
}

// Moves the bar, the gauge and the coins; the mode buttons call PressMode.
class uiTestDriver : public eng::Behaviour {
  public:
    // Not owned. Update uses the pointers below without checks, so Build must set them before the
    // first frame.
    Image* bar = nullptr;
    Image* gauge = nullptr;
    eng::Text* percent = nullptr;
    eng::Text* coins = nullptr;
    eng::Text* mode = nullptr;
    std::array<RectTransform*, 3> modeButtons{};

    void Update() override {
        t_ += eng::Time::deltaTime;
        // The fraction of a 6-second cycle, from 0 up to but not including 1. At 15 seconds, 2.5 -
        // 2 gives 0.5: a half-full bar, "50%" and 1400 coins.
        const float phase = t_ / 6.f - static_cast<float>(static_cast<int>(t_ / 6.f));
        bar->SetFillAmount(phase);
        gauge->SetFillAmount(phase);
        percent->SetText(std::to_string(static_cast<int>(phase * 100.f)) + "%");
        coins->SetText(std::to_string(1250 + static_cast<int>(t_ * 10.f)));
    }
    // Wrappers without arguments, in the form onClick subscribes to. Their row numbers must match
    // the order in which Build fills modeButtons.
    void PressBike() { PressMode(0, "BIKE"); }
    void PressSurf() { PressMode(1, "SURF"); }
    void PressGlider() { PressMode(2, "GLIDER"); }

  private:
    void PressMode(size_t row, const char* name) {
        // Sets the size of all three, so the button pressed before shrinks back as the new one
        // grows.
        for (size_t i = 0; i < modeButtons.size(); ++i)
            modeButtons[i]->SetSizeDelta(i == row ? vec2{300, 300} : vec2{270, 270});
        mode->SetText(std::string("MODE: ") + name);
    }
    float t_ = 0.f;
};

}  // namespace

void uiTestScene::Build() {
    renderTestScene::Build();

    // Without an object of this name the scene is still built, just without the name label.
    if (eng::GameObject* head = eng::World::Current().activeScene().Find("Racer Head")) {
        auto* name = head->AddComponent<eng::WorldText>();
        name->SetText("PLAYER");
        name->SetFontSize(0.45f);
        name->offset = {0.f, 0.7f, 0.f};
        name->SetOutline({0.f, 0.f, 0.f, 1.f}, 0.04f);
    }

    eng::Canvas* canvas = eng::Widgets::MakeCanvas();
    eng::Transform& root = canvas->transform();
    // Sits on the canvas object, the root of the widgets it points to.
    auto* driver = canvas->gameObject().AddComponent<uiTestDriver>();
    using eng::Widgets;
    // Anchor points on the parent. Positions count from them, so {0, -110} at top is 110 below the
    // upper edge.
    const vec2 top{0.5f, 1.f}, bottom{0.5f, 0.f}, left{0.f, 0.5f}, right{1.f, 0.5f};

    // Coin strip along the top.
    eng::Transform& strip =
        Widgets::MakeImage(root, "Strip", {top, {0, -110}, {1020, 150}}, kPanel, 75)->transform();
    Widgets::MakeImage(strip, "Coin", {left, {85, 0}, {96, 96}}, kGold)
        ->SetSprite(eng::SpriteShapes::MakeIcon(eng::SpriteShapes::Icon::Coin));
    driver->coins = Label(strip, "Coins", {left, {245, 0}, {200, 90}}, "1250", 60, kGold);
    // One place for both the back and the fill, so they line up exactly.
    const eng::Place bar{.position = {110, 0}, .size = {420, 44}};
    Widgets::MakeImage(strip, "Bar Back", bar, {0, 0, 0, 0.45f}, 22);
    driver->bar = Widgets::MakeImage(strip, "Bar", bar, {0.3f, 0.9f, 0.4f, 1}, 22);
    driver->bar->SetFill(Image::FillMethod::Horizontal);
    Label(strip, "Level", {right, {-80, 0}, {140, 90}}, "7", 64);

    // Gauge and toggle at the middle right.
    Widgets::MakeImage(root, "Gauge Back", {right, {-170, 300}, {220, 220}}, kPanel, 110);
    // 190 across on a back of 220 leaves a rim of 15 all round.
    driver->gauge = Widgets::MakeImage(root, "Gauge", {right, {-170, 300}, {190, 190}}, kGold, 95);
    driver->gauge->SetFill(Image::FillMethod::Radial360, Image::FillOrigin::Top);
    driver->percent = Label(root, "Percent", {right, {-170, 300}, {200, 80}}, "0%", 48);
    Widgets::MakeToggle(root, "Toggle", {right, {-170, 100}, {110, 110}}, kWhite,
                        {0.1f, 0.6f, 0.2f, 1})
        ->SetIsOn(true);

    // Mode buttons with icons rendered from models, and the mode they chose.
    const std::array<vec4, 3> paints{vec4{0.95f, 0.25f, 0.25f, 1}, vec4{0.2f, 0.7f, 1.f, 1},
                                     vec4{1.f, 0.75f, 0.2f, 1}};
    // Paints, presses and modeButtons share one index, so a new mode needs an entry in each, in
    // the same order.
    const std::array<void (uiTestDriver::*)(), 3> presses{
        &uiTestDriver::PressBike, &uiTestDriver::PressSurf, &uiTestDriver::PressGlider};
    for (size_t i = 0; i < 3; ++i) {
        // Gives -330, 0 and 330. The model length below grows in the same way: 1.2, 1.7, 2.2.
        const float x = -330.f + 330.f * static_cast<float>(i);
        eng::Button* button =
            Widgets::MakeButton(root, "Mode", {bottom, {x, 420}, {270, 270}}, kWhite, 60);
        button->onClick.Subscribe(driver, presses[i]);
        Widgets::MakeImage(button->transform(), "Icon", {.size = {230, 230}})
            ->SetSprite(VehicleIcon(paints[i], 1.2f + 0.5f * static_cast<float>(i)));
        driver->modeButtons[i] = button->GetComponent<RectTransform>();
    }
    driver->mode = Label(root, "Mode Name", {bottom, {0, 640}, {800, 90}}, "MODE: BIKE", 56);

    eng::Button* start = Widgets::MakeButton(root, "Start", {bottom, {0, 170}, {600, 170}},
                                             {0.2f, 0.8f, 0.3f, 1}, 85, "START", 84);
    // Finds the text by the child name "Label" that MakeButton gives it; the result is used
    // unchecked, so that name has to stay.
    start->transform().Find("Label")->gameObject().GetComponent<eng::Text>()->SetOutline(
        {0.05f, 0.2f, 0.05f, 0.8f}, 5);
}

}  // namespace kestrel
