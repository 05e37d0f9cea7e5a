#include "ui/finalProgressUI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/levelManager.h"
#include "services/soundManager.h"

namespace kestrel {

namespace {
// From current toward target by t, the shorter way round (degrees).
float LerpAngle(float current, float target, float t) {
    float delta = std::fmod(target - current, 360.f);
    if (delta < 0.f) delta += 360.f;
    if (delta > 180.f) delta -= 360.f;
    return current + delta * eng::math::Clamp01(t);
}
}  // namespace

void finalProgressUI::Init() {
    finalTimer = 0.f;
    initialized = true;
    prog = 0.f;
}

bool finalProgressUI::TappedThisFrame() {
    return eng::Input::GetPointerDown() || eng::Input::GetKeyDown(eng::Key::Space);
}

void finalProgressUI::TurnDial(float dt, bool snap) {
    if (!circleT) return;
    eng::Transform& dial = circleT->transform();
    const glm::vec3 euler = dial.localEulerAngles();
    const float target = kFullAngle * eng::math::Clamp01(prog);
    const float follow = snap ? 1.f : kDialFollow * dt;
    dial.SetLocalEulerAngles({euler.x, euler.y, LerpAngle(euler.z, target, follow)});
}

void finalProgressUI::Update() {
    if (!initialized) return;
    const float dt = eng::Time::unscaledDeltaTime;
    TurnDial(dt);
    if (prog > 0.f) prog = eng::math::Clamp01(prog - kDrainPerSecond * dt);
    if (finalTimer >= timeToTap) {
        FinishTime();
        return;
    }
    // The timer moves first, so a tap in the window's last frame still counts.
    finalTimer += dt;
    if (!TappedThisFrame()) return;
    ++tapCount;
    prog += tapProgPart;
    // Each tap rings a little higher as the gauge fills.
    soundManager::Play(soundManager::Cue::finishTap, 1.f + 0.5f * eng::math::Clamp01(prog));
    // A tap moves the needle at once, so it is seen in the red before the gauge closes; only
    // the drain eases it back.
    TurnDial(dt, true);
    if (levelManager::Instance) levelManager::Instance->finalJumpProg = prog;
    if (!startTappedB) StartTapped();
    if (prog >= 1.f) FinishTime();
}

void finalProgressUI::StartTapped() {
    startTappedB = true;
    // The window keeps its end: what is left of it now counts from the first tap.
    timeToTap -= finalTimer;
    finalTimer = 0.f;
    if (tutorTextObj) tutorTextObj->SetActive(false);
}

void finalProgressUI::FinishTime() {
    eng::Log("FINISH TIME");
    eng::Time::timeScale = 1.f;
    eng::Time::fixedDeltaTime = 0.02f;
    gameObject().SetActive(false);
}

}  // namespace kestrel
