/*
 * Builds ready-made UI objects in layers: MakeRect creates and places a child object, MakeImage
 * and MakeText add a graphic to it, and MakeButton and MakeToggle add behaviour to an image. Each
 * returns the component it added, so callers can go on adjusting it.
 */
#include "engine/ui/Widgets.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

Canvas* Widgets::MakeCanvas(std::string name, int sortingOrder) {
    auto* canvas = GameObject::Create(std::move(name))->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

RectTransform& Widgets::MakeRect(Transform& parent, std::string name, const Place& place) {
    RectTransform& rt = RectTransform::Of(*GameObject::Create(std::move(name), &parent));
    // One point serves as both anchors, so a Place cannot pin a rect to two different points of
    // its parent.
    rt.Place(place.anchor, place.anchor, place.pivot, place.position, place.size);
    return rt;
}

Image* Widgets::MakeImage(Transform& parent, std::string name, const Place& place,
                          const glm::vec4& color, float cornerRadius) {
    auto* image = MakeRect(parent, std::move(name), place).gameObject().AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    return image;
}

Text* Widgets::MakeText(Transform& parent, std::string name, const Place& place,
                        std::string_view text, float fontSize, const glm::vec4& color) {
    auto* label = MakeRect(parent, std::move(name), place).gameObject().AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetBold(true);
    label->SetColor(color);
    return label;
}

Button* Widgets::MakeButton(Transform& parent, std::string name, const Place& place,
                            const glm::vec4& color, float cornerRadius, std::string_view label,
                            float labelSize) {
    Image* face = MakeImage(parent, std::move(name), place, color, cornerRadius);
    auto* button = face->gameObject().AddComponent<Button>();
    // An empty label creates no child at all. Otherwise the text gets a default Place, which
    // Stretch then overrides.
    if (!label.empty()) {
        Text* text = MakeText(face->transform(), "Label", {}, label, labelSize);
        text->rectTransform().Stretch();
    }
    return button;
}

Toggle* Widgets::MakeToggle(Transform& parent, std::string name, const Place& place,
                            const glm::vec4& boxColor, const glm::vec4& checkColor) {
    // Made on the first call and shared by all later toggles; the static pointer keeps it alive
    // until the program ends.
    static const std::shared_ptr<Sprite> check = SpriteShapes::MakeIcon(SpriteShapes::Icon::Check);
    // The corner radius follows the height: a box 40 high gets 40 * 0.22 = 8.8, and its mark below
    // is 40 * 0.75 = 30 high.
    Image* box = MakeImage(parent, std::move(name), place, boxColor, place.size.y * 0.22f);
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    Image* mark =
        MakeImage(box->transform(), "Checkmark", {.size = place.size * 0.75f}, checkColor);
    mark->SetSprite(check);
    // Also applies the toggle's current state, which starts off, so the mark begins disabled.
    toggle->SetCheckmark(mark);
    return toggle;
}

}  // namespace eng
