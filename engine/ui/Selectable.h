#pragma once
// Common part of buttons and toggles: whether the pointer may use it, and the look of its
// states. The look is a colour tint multiplied into the target graphic (the Graphic on the
// same object unless set) and, while pressed, a slight shrink of the whole widget drawn
// around its centre (layout and hit testing keep the full size). While disabled the icons and
// labels below it take the disabled tint too, so a greyed button reads greyed as a whole.
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {

class Graphic;

struct ColorTints {
    glm::vec4 normal{1.f, 1.f, 1.f, 1.f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour {
  public:
    // Raised by any button or toggle that takes a click, before its own handlers: one place
    // for the app's tap sound.
    static inline Event<> onAnyClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, enabled and on an active object: it can take the pointer now.
    bool IsInteractable() const;

    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorTints& tints() const { return tints_; }
    void SetTints(const ColorTints& tints);
    // Draw scale while pressed; 1 turns the shrink off.
    float pressedScale() const { return pressedScale_; }
    void SetPressedScale(float scale) { pressedScale_ = scale; }

    bool pressed() const { return pressed_; }

    // The canvas system's calls: the pointer went down on it (or moved off and back while
    // held), and a whole click (down and up on it).
    void SetPressed(bool pressed);
    virtual void Click() = 0;

    void Awake() override;
    // Again once running: the target graphic may have been added after this component.
    void Start() override;
    void OnDisable() override;

  protected:
    void OnComponentDestroy() override;

  private:
    void ApplyLook();
    // Every graphic below the widget but its face and other widgets' own.
    void TintContents(const Graphic* face, const glm::vec4& tint);

    bool interactable_ = true;
    bool pressed_ = false;
    ColorTints tints_;
    float pressedScale_ = 0.94f;
    Ref<Graphic> target_;
    bool targetChosen_ = false;
};

}  // namespace eng
