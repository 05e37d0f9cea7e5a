/*
 * Builds the tap gauge: a dial with three coloured bands, a needle on a pivot and a hint, driven
 * by a finalProgressUI. Build sets that component's timing and hands it the pivot to turn and the
 * hint. Bands, backing and needle are children of the dial, so their angles count from the
 * needle's rest and turning the dial turns them together.
 */
#include "scenes/tapGaugeTemplate.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/uiKit.h"
#include "ui/finalProgressUI.h"

namespace kestrel {

namespace {
using glm::vec4;
constexpr float kDial = 640.f;
// The needle turns through this many degrees from empty to full.
constexpr float kSweep = -finalProgressUI::kFullAngle;
// Tapping window and progress per tap.
constexpr float kTimeToTap = 3.f;
// Eight taps add up to 0.96 and nine to 1.08, so a full gauge takes at least nine.
constexpr float kTapProgPart = 0.12f;

// A band of the arc, from `from` degrees clockwise of the needle's rest for `span` degrees.
void Band(eng::Transform& dial, float from, float span, vec4 color) {
    // The circle is filled clockwise from its top and then turned by -from, as positive z angles
    // run counterclockwise. With a sweep of 180, for example, the last band would start at 120 and
    // fill 60 / 360, a sixth of the circle.
    eng::Image* band = uiKit::Circle("Band", dial, {0, 0}, kDial, color);
    band->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top, true);
    band->SetFillAmount(span / 360.f);
    band->transform().SetLocalEulerAngles({0, 0, -from});
    band->SetRaycastTarget(false);
}
}  // namespace

finalProgressUI* tapGaugeTemplate::Build(eng::Transform& canvas) {
    eng::GameObject* root = uiKit::Widget("Final", canvas, uiKit::kCentre, {0, -330}, {900, 900});
    auto* gauge = root->AddComponent<finalProgressUI>();
    gauge->timeToTap = kTimeToTap;
    gauge->tapProgPart = kTapProgPart;
    eng::Transform& t = root->transform();

    uiKit::Label("Power Caption", t, uiKit::kCentre, {0, 420}, {900, 110}, "POWER JUMP!", 92,
                 uiKit::kGold);
    // The arc is centred on straight up: the needle rests half a sweep to the left.
    eng::GameObject* dial = uiKit::Widget("Dial", t, uiKit::kCentre, {0, -60}, {kDial, kDial});
    dial->transform().SetLocalEulerAngles({0, 0, kSweep * 0.5f});
    eng::Transform& d = dial->transform();
    // The backing shows as a rim: 20 beyond the bands in radius, and 8 degrees past either end,
    // from the 16 extra degrees turned back by 8.
    eng::Image* backing = uiKit::Circle("Backing", d, {0, 0}, kDial + 40.f, uiKit::kPanel);
    backing->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top, true);
    backing->SetFillAmount((kSweep + 16.f) / 360.f);
    backing->transform().SetLocalEulerAngles({0, 0, 8.f});
    const std::array<vec4, 3> colors{uiKit::kGreen, uiKit::kGold, uiKit::kRed};
    for (size_t i = 0; i < colors.size(); ++i)
        Band(d, kSweep / 3.f * static_cast<float>(i), kSweep / 3.f, colors[i]);

    // The arm is 345.6 long and centred 172.8 above the pivot, so its foot sits on the dial's
    // centre and turning the pivot swings it like a clock hand. Its tip passes the bands' radius
    // of 320.
    eng::GameObject* needle = uiKit::Widget("Needle Pivot", d, uiKit::kCentre, {0, 0}, {10, 10});
    eng::Image* arm = uiKit::Panel("Needle", needle->transform(), uiKit::kCentre,
                                   {0, kDial * 0.27f}, {30, kDial * 0.54f}, uiKit::kWhite, 15);
    arm->SetRaycastTarget(false);
    uiKit::Circle("Hub", d, {0, 0}, 90, uiKit::kWhite)->SetRaycastTarget(false);
    gauge->circleT = &eng::RectTransform::Of(*needle);

    // Text and hand share one parent, so the gauge can hide the hint through a single object.
    eng::GameObject* hint = uiKit::Widget("Tutor Text", t, uiKit::kCentre, {0, -330}, {900, 140});
    uiKit::Label("Hint", hint->transform(), uiKit::kCentre, {0, 0}, {900, 140}, "TAP FAST!", 110);
    uiKit::Icon("Hand", hint->transform(), {300, -90}, 110, eng::SpriteShapes::Icon::Up);
    gauge->tutorTextObj = hint;
    return gauge;
}

}  // namespace kestrel
