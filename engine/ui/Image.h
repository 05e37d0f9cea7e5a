#pragma once
// A filled rectangle: flat colour or a sprite tinted by the colour, with optional rounded
// corners, and an optional partial fill (progress bars, radial gauges).
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Sprite;

class Image : public Graphic {
  public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Where the fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial: the edge
    // whose middle the sweep starts from.
    enum class FillOrigin { Left, Right, Bottom, Top };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    // Draws the sprite at its own aspect, as large as fits and centred (icons in wide slots).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Corner radius in canvas units, clamped to half the shorter side when drawn (a radius of
    // half the height gives a pill, of half a square's side a circle).
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius < 0.f ? 0.f : radius; }

    FillMethod fillMethod() const { return fillMethod_; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFill(FillMethod method, FillOrigin origin = FillOrigin::Left, bool clockwise = true);
    // 0..1, clamped. With FillMethod::None it has no effect.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Populate(UiMesh& mesh, const glm::mat3& toScreen) override;

  private:
    Rect DrawnRect() const;
    void PopulateRadial(UiMesh& mesh, const Rect& r);

    std::shared_ptr<Sprite> sprite_;
    float cornerRadius_ = 0.f;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.f;
};

}  // namespace eng
