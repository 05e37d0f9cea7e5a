/*
 * Keeps a widget's look in step with its state. Presses, tint changes and switching it on or off
 * all end in ApplyLook, which picks one tint for the face and sets the draw scale; the graphics
 * below get either white or the disabled tint.
 */
#include "engine/ui/Selectable.h"

#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // The draw scale follows pressed_ alone, so a widget turned off while held would otherwise
    // stay shrunk.
    if (!on) pressed_ = false;
    ApplyLook();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && !destroyRequested();
}

Graphic* Selectable::targetGraphic() const {
    // Looked up on each call until a target is chosen, so a graphic added later is found. A chosen
    // null stays null.
    if (!targetChosen_) return GetComponent<Graphic>();
    return target_.get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic(); old && old != graphic) old->SetStateTint(glm::vec4{1.f});
    target_ = graphic;
    targetChosen_ = true;
    ApplyLook();
}

void Selectable::SetTints(const ColorTints& tints) {
    tints_ = tints;
    ApplyLook();
}

void Selectable::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    ApplyLook();
}

void Selectable::ApplyLook() {
    const glm::vec4& tint = !interactable_ ? tints_.disabled
                            : pressed_     ? tints_.pressed
                                           : tints_.normal;
    Graphic* face = targetGraphic();
    if (face) face->SetStateTint(tint);
    TintContents(face, interactable_ ? glm::vec4{1.f} : tints_.disabled);
    RectTransform::Of(gameObject()).SetDrawScale(pressed_ ? pressedScale_ : 1.f);
}

void Selectable::TintContents(const Graphic* face, const glm::vec4& tint) {
    gameObject().ForEachComponentInChildren<Graphic>(
        [&](Graphic* g) {
            // Graphics that share an object with a Selectable are left to that widget's own
            // ApplyLook.
            if (g != face && !g->GetComponent<Selectable>()) g->SetStateTint(tint);
        },
        true);
}

void Selectable::Awake() { ApplyLook(); }

void Selectable::Start() { ApplyLook(); }

void Selectable::OnDisable() { SetPressed(false); }

void Selectable::OnComponentDestroy() {
    // The graphics can outlive this component, so their tint goes back to white.
    Graphic* face = targetGraphic();
    if (face) face->SetStateTint(glm::vec4{1.f});
    TintContents(face, glm::vec4{1.f});
}

}  // namespace eng
