#pragma once
// Base of everything the canvas draws (images, texts). Colour is straight RGBA; a button or
// toggle driving this graphic multiplies it by its state tint when drawn, so game code can set
// the colour freely (white available, grey greyed) without fighting the pressed look.
#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {

class RectTransform;
class UiMesh;

class Graphic : public Behaviour {
  public:
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    // Changes only the alpha, keeping the colour.
    void SetAlpha(float alpha) { color_.a = alpha; }

    // Whether the pointer can hit this graphic (images: yes; texts: no). A hit on a graphic
    // that belongs to no button or toggle blocks what lies below it.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform& rectTransform() const;

    // The colour multiplier of the button or toggle that drives this graphic.
    const glm::vec4& stateTint() const { return stateTint_; }
    void SetStateTint(const glm::vec4& tint) { stateTint_ = tint; }
    // The colour it is drawn with.
    glm::vec4 drawColor() const { return color_ * stateTint_; }

    // Adds this graphic's triangles; toScreen maps its rectangle's local units to pixels.
    virtual void Populate(UiMesh& mesh, const glm::mat3& toScreen) = 0;

    void Awake() override;
    // Enabled graphics are listed on their RectTransform for the canvas pass.
    void OnEnable() override;
    void OnDisable() override;

  protected:
    void OnComponentAdded() override;
    void OnComponentDestroy() override;
    bool raycastTarget_ = true;

  private:
    mutable Ref<RectTransform> rect_;  // found once
    glm::vec4 color_{1.f};
    glm::vec4 stateTint_{1.f};
};

}  // namespace eng
