#pragma once
// Root of a screen-space UI tree. Its rectangle covers the screen in canvas units: the
// 1080 x 1920 reference scaled to the drawable. In Expand mode (the default) the reference
// fits the screen whole, so nothing laid out for 1080 x 1920 falls off a taller phone or a
// wider tablet; the extra room goes to whichever side is longer. Canvases draw after the 3D
// scene, lowest sortingOrder first (ties: the one enabled first), and the pointer goes to the
// top-most one. The canvas object's own Transform is ignored; children lay out from its
// rectangle, which is centred on the screen.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace eng {

class RectTransform;

class Canvas : public Behaviour {
  public:
    enum class ScaleMode {
        Expand,              // the whole reference is visible
        MatchWidthOrHeight,  // blend of fitting the width (0) and the height (1)
    };

    glm::vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(glm::vec2 size);
    ScaleMode scaleMode() const { return mode_; }
    // match: 0 fits the width, 1 the height (MatchWidthOrHeight mode only).
    void SetScaleMode(ScaleMode mode, float match = 0.f);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas rectangle in canvas units.
    glm::vec2 size() const;
    // From the canvas rectangle's local units (origin at its centre) to screen pixels.
    glm::mat3 rootMatrix() const;
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 local) const;

    RectTransform& rectTransform() const;

    // Reads the screen size; when the canvas size changed, children keep their anchored
    // positions. The canvas system calls it every frame.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    void OnComponentDestroy() override;

  private:
    glm::vec2 reference_{1080.f, 1920.f};
    ScaleMode mode_ = ScaleMode::Expand;
    float match_ = 0.f;
    int sortingOrder_ = 0;
    glm::vec2 screen_{1080.f, 1920.f};
    glm::vec2 laidOutSize_{0.f};
};

}  // namespace eng
