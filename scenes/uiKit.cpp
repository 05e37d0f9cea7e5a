/*
 * Builds the UI elements of the level scenes on top of eng::Widgets. The helpers stack: At packs
 * anchor, position and size into a Place, Panel makes an image from it, and Circle, Icon and
 * Dialog go through Panel. Button nests a base and a face under a root element, and RootOf depends
 * on that nesting to get back from the face to the root. Icon sprites come from one cache that
 * lasts as long as the program.
 */
#include "scenes/uiKit.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace kestrel {

namespace {
// How far the darker base shows under a button's face.
constexpr float kBaseDepth = 12.f;
constexpr glm::vec4 kOutline{0.03f, 0.04f, 0.12f, 0.9f};

// Scales the colour and keeps the alpha: kBlue (0.2, 0.6, 1) becomes about (0.12, 0.37, 0.62).
glm::vec4 Darker(glm::vec4 c) { return {glm::vec3(c) * 0.62f, c.a}; }

// Each icon is drawn once and shared by every page that shows it.
const std::shared_ptr<eng::Sprite>& SharedIcon(eng::SpriteShapes::Icon icon) {
    static std::map<eng::SpriteShapes::Icon, std::shared_ptr<eng::Sprite>> drawn;
    // The first request for an icon inserts an empty pointer, which the next line fills; later
    // requests find it set.
    auto& sprite = drawn[icon];
    if (!sprite) sprite = eng::SpriteShapes::MakeIcon(icon);
    return sprite;
}

eng::Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return {.anchor = anchor, .position = position, .size = size};
}
}  // namespace

eng::GameObject* uiKit::Widget(const char* name, eng::Transform& parent, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size) {
    return &eng::Widgets::MakeRect(parent, name, At(anchor, position, size)).gameObject();
}

eng::GameObject* uiKit::FullScreen(const char* name, eng::Transform& parent) {
    eng::RectTransform& rt = eng::Widgets::MakeRect(parent, name, {});
    rt.Stretch();
    return &rt.gameObject();
}

eng::Image* uiKit::Panel(const char* name, eng::Transform& parent, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size, glm::vec4 color, float radius) {
    return eng::Widgets::MakeImage(parent, name, At(anchor, position, size), color, radius);
}

eng::Image* uiKit::Circle(const char* name, eng::Transform& parent, glm::vec2 position,
                          float diameter, glm::vec4 color) {
    // A corner radius of half the side turns the square panel into a circle.
    return Panel(name, parent, kCentre, position, {diameter, diameter}, color, diameter * 0.5f);
}

eng::GameObject* uiKit::Rays(const char* name, eng::Transform& parent, glm::vec2 position,
                             float diameter, glm::vec4 color, int count) {
    eng::GameObject* rays = Widget(name, parent, kCentre, position, {diameter, diameter});
    // Each ray is a whole disc cut down by its fill. With 12 rays the fill is 0.5 / 12 of a turn,
    // 15 degrees, and the step is 30 degrees, so gaps are as wide as wedges. A count of 0 gives an
    // empty element.
    for (int i = 0; i < count; ++i) {
        eng::Image* ray = Circle("Ray", rays->transform(), {0, 0}, diameter, color);
        ray->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top, true);
        ray->SetFillAmount(0.5f / static_cast<float>(count));
        ray->transform().SetLocalEulerAngles(
            {0, 0, -360.f / static_cast<float>(count) * static_cast<float>(i)});
        ray->SetRaycastTarget(false);
    }
    return rays;
}

eng::Image* uiKit::Icon(const char* name, eng::Transform& parent, glm::vec2 position, float size,
                        eng::SpriteShapes::Icon icon, glm::vec4 color) {
    eng::Image* image = Panel(name, parent, kCentre, position, {size, size}, color, 0.f);
    image->SetSprite(SharedIcon(icon));
    image->SetRaycastTarget(false);
    return image;
}

eng::Text* uiKit::Label(const char* name, eng::Transform& parent, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, const char* text, float fontSize,
                        glm::vec4 color) {
    eng::Text* label =
        eng::Widgets::MakeText(parent, name, At(anchor, position, size), text, fontSize, color);
    label->SetOutline(kOutline, fontSize * 0.09f);
    return label;
}

eng::Button* uiKit::Button(const char* name, eng::Transform& parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, glm::vec4 color, const char* label,
                           float fontSize) {
    // Taken from the shorter side, so wide buttons stay evenly rounded: 600 x 170 gives 51.
    const float radius = std::min(size.x, size.y) * 0.3f;
    // The root alone takes the caller's placement; base and face stretch to it, so resizing the
    // root resizes both.
    eng::GameObject* root = Widget(name, parent, anchor, position, size);
    eng::Image* base =
        eng::Widgets::MakeImage(root->transform(), "Base", {}, Darker(color), radius);
    // Shifted against the face so the darker strip shows below it. The base is made first and so
    // lies under the face.
    base->rectTransform().Stretch({0.f, -kBaseDepth}, {0.f, kBaseDepth});
    base->SetRaycastTarget(false);

    eng::Button* button = eng::Widgets::MakeButton(root->transform(), "Face", {}, color, radius,
                                                   label ? label : "", fontSize);
    eng::RectTransform::Of(button->gameObject()).Stretch();
    if (auto* text = button->GetComponentInChildren<eng::Text>())
        text->SetOutline(kOutline, fontSize * 0.09f);
    eng::ColorTints tints;
    tints.pressed = {0.72f, 0.72f, 0.72f, 1.f};
    // Availability reads by tint alone: white when usable, grey when not.
    tints.disabled = uiKit::kUnavailable;
    button->SetTints(tints);
    button->SetPressedScale(0.92f);
    return button;
}

// Holds only for a button made by Button, whose face sits directly under the root. For another
// button this is whatever its parent happens to be.
eng::GameObject& uiKit::RootOf(const eng::Button& button) {
    return button.transform().parent()->gameObject();
}

eng::Transform& uiKit::Dialog(eng::GameObject& root, int sortingOrder, glm::vec2 sheetSize,
                              const char* title) {
    constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.1f, 0.78f};
    constexpr glm::vec4 kSheet{0.1f, 0.16f, 0.38f, 1.f};
    root.AddComponent<eng::Canvas>()->SetSortingOrder(sortingOrder);
    // Made before the sheet so that the sheet lies over it.
    FullScreen("Backdrop", root.transform())->AddComponent<eng::Image>()->SetColor(kBackdrop);
    eng::Transform& sheet =
        Panel("Sheet", root.transform(), kCentre, {0, 0}, sheetSize, kSheet, 64)->transform();
    // Sets the ribbon across the sheet's top edge. For a height of 1200 the centre is at 530, so
    // the 170-high ribbon reaches 615, 15 above the edge at 600.
    const float ribbonY = sheetSize.y * 0.5f - 70.f;
    Panel("Ribbon", sheet, kCentre, {0, ribbonY}, {600, 170}, kBlue, 50);
    Label("Title", sheet, kCentre, {0, ribbonY}, {560, 150}, title, 96, kGold)->SetBestFit(true);
    return sheet;
}

}  // namespace kestrel
