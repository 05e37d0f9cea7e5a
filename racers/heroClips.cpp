/*
 * Builds a racer's animation clips in code by keying bone rotations and pelvis height, then
 * gathers them in one animator controller. Each builder gets an empty clip from Make and fills it
 * through Rot, Lift, Both or AddBodyKeys; Controller runs the builders on its first call and files
 * each result under its Anim value. Looping clips end in the pose they began with, so the wrap
 * shows no jump.
 */
#include "racers/heroClips.h"

#include <initializer_list>

#include "engine/rig/HumanoidBone.h"

namespace kestrel {

namespace {
using eng::AnimationClip;
using eng::BoneName;
using B = eng::HumanoidBone;
using Clip = std::shared_ptr<AnimationClip>;

// Angle conventions of the rig: limbs hang along -Y, so a negative X turn swings a limb
// forward and a positive X turn bends a knee back; a positive X turn leans the body forward.
// Negative Z lifts the left arm sideways, positive Z the right.
Clip Make(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

void Rot(AnimationClip& c, B bone, float t, glm::vec3 euler) { c.Rotate(BoneName(bone), t, euler); }
void Lift(AnimationClip& c, float t, float y) { c.Move(BoneName(B::Pelvis), t, {0.f, y, 0.f}); }

// Puts the same key on the left bone and, mirrored, on the right one.
void Both(AnimationClip& c, B left, B right, float t, glm::vec3 euler) {
    // Mirroring keeps the X turn and negates Y and Z: a left arm key of {-62, 0, -8} becomes {-62,
    // 0, 8} on the right, so both arms swing forward and both open outward.
    Rot(c, left, t, euler);
    Rot(c, right, t, {euler.x, -euler.y, -euler.z});
}

// A symmetric whole-body key: pelvis height, both hips and knees, both upper arms.
struct BodyKey {
    // hip and knee are X turns shared by both legs; arm holds the left arm's angles, which Both
    // mirrors.
    float t, lift, hip, knee;
    glm::vec3 arm;
};

void AddBodyKeys(AnimationClip& c, std::initializer_list<BodyKey> keys) {
    for (const BodyKey& k : keys) {
        Lift(c, k.t, k.lift);
        Both(c, B::LeftUpperLeg, B::RightUpperLeg, k.t, {k.hip, 0.f, 0.f});
        Both(c, B::LeftLowerLeg, B::RightLowerLeg, k.t, {k.knee, 0.f, 0.f});
        Both(c, B::LeftUpperArm, B::RightUpperArm, k.t, k.arm);
    }
}

Clip Idle() {
    Clip c = Make("idle", 2.4f, true);
    for (float t : {0.f, 1.2f, 2.4f}) {
        // The exact float comparison works because t is copied from the same literal in the loop's
        // list; change one and the other must follow. The other clips that test t rely on this
        // too.
        const bool in = t == 1.2f;
        Rot(*c, B::Chest, t, {in ? -3.f : 0.f, 0.f, 0.f});
        Both(*c, B::LeftUpperArm, B::RightUpperArm, t, {0.f, 0.f, in ? -7.f : -4.f});
        Both(*c, B::LeftLowerArm, B::RightLowerArm, t, {-10.f, 0.f, 0.f});
        Rot(*c, B::Head, t, {0.f, in ? 6.f : -4.f, 0.f});
    }
    return c;
}

Clip RideBike() {
    Clip c = Make("ride bike", 0.8f, true);
    for (float t : {0.f, 0.4f, 0.8f}) {
        const bool half = t == 0.4f;
        Rot(*c, B::Spine, t, {22.f, 0.f, 0.f});
        Rot(*c, B::Chest, t, {10.f, 0.f, 0.f});
        // Spine and chest lean forward by 22 + 10 = 32 degrees; the head bends back 25 of them to
        // keep the rider looking ahead.
        Rot(*c, B::Head, t, {-25.f, 0.f, 0.f});
        Both(*c, B::LeftUpperArm, B::RightUpperArm, t, {-62.f, 0.f, -8.f});
        Both(*c, B::LeftLowerArm, B::RightLowerArm, t, {-20.f, 0.f, 0.f});
        // Pedalling: the legs in opposite phase.
        Rot(*c, B::LeftUpperLeg, t, {half ? -95.f : -60.f, 0.f, 0.f});
        Rot(*c, B::LeftLowerLeg, t, {half ? 70.f : 100.f, 0.f, 0.f});
        // The right leg takes the values the left has half a cycle away: at 0.4 the left hip is at
        // -95 with the knee at 70, the right at -60 with 100.
        Rot(*c, B::RightUpperLeg, t, {half ? -60.f : -95.f, 0.f, 0.f});
        Rot(*c, B::RightLowerLeg, t, {half ? 100.f : 70.f, 0.f, 0.f});
    }
    return c;
}

Clip Surf() {
    // Side-on to the board, the upper body turned back toward the way ahead.
    const float stance = 70.f;
    Clip c = Make("surf", 1.6f, true);
    for (float t : {0.f, 0.8f, 1.6f}) {
        const float bob = t == 0.8f ? 1.f : 0.f;
        Rot(*c, B::Pelvis, t, {0.f, stance, 0.f});
        // bob is 1 only at the middle key, where the crouch deepens: the pelvis drops from -0.12
        // to -0.18, the hips go from -30 to -40 and the knees from 45 to 65.
        Lift(*c, t, -0.12f - 0.06f * bob);
        // The spine takes back 42 of the pelvis's 70 degrees and the head another 21, which leaves
        // the face about 7 degrees off the way ahead.
        Rot(*c, B::Spine, t, {15.f, -stance * 0.6f, 0.f});
        Rot(*c, B::Head, t, {0.f, -stance * 0.3f, 0.f});
        Both(*c, B::LeftUpperLeg, B::RightUpperLeg, t, {-30.f - 10.f * bob, 0.f, -12.f});
        Both(*c, B::LeftLowerLeg, B::RightLowerLeg, t, {45.f + 20.f * bob, 0.f, 0.f});
        Both(*c, B::LeftUpperArm, B::RightUpperArm, t, {0.f, 0.f, -70.f + 12.f * bob});
        Both(*c, B::LeftLowerArm, B::RightLowerArm, t, {0.f, 0.f, -10.f});
    }
    return c;
}

// A full turn of the body about the hips' side axis, tucked in the middle.
Clip Flip(const char* name, float direction) {
    Clip c = Make(name, 0.6f, false);
    const float step = 0.15f;
    for (int i = 0; i <= 4; ++i) {
        const float t = step * static_cast<float>(i);
        // The first and last keys are untucked, so the pose held after the flip is an upright one.
        const bool tucked = i > 0 && i < 4;
        // The keys stand at 0, 90, 180, 270 and 360 degrees, with the sign of direction. The
        // quarter steps are needed because 0 and 360 are the same orientation, and two end keys
        // alone would not describe a turn.
        Rot(*c, B::Pelvis, t, {direction * 90.f * static_cast<float>(i), 0.f, 0.f});
        Lift(*c, t, tucked ? (i == 2 ? 0.5f : 0.4f) : 0.f);
        Both(*c, B::LeftUpperLeg, B::RightUpperLeg, t, {tucked ? -105.f : 0.f, 0.f, 0.f});
        Both(*c, B::LeftLowerLeg, B::RightLowerLeg, t, {tucked ? 125.f : 0.f, 0.f, 0.f});
        Both(*c, B::LeftUpperArm, B::RightUpperArm, t, {tucked ? -60.f : 0.f, 0.f, -10.f});
        Both(*c, B::LeftLowerArm, B::RightLowerArm, t, {tucked ? -70.f : -10.f, 0.f, 0.f});
        Rot(*c, B::Spine, t, {tucked ? 25.f : 0.f, 0.f, 0.f});
    }
    return c;
}

Clip Bounce() {
    Clip c = Make("bounce", 0.5f, false);
    // Crouch at 0.12, leap with raised arms at 0.3, then back to the starting pose, which is the
    // one held.
    AddBodyKeys(*c, {{0.f, 0.f, 0.f, 0.f, {0.f, 0.f, -5.f}},
                     {0.12f, -0.15f, -40.f, 70.f, {0.f, 0.f, -20.f}},
                     {0.3f, 0.25f, -5.f, 10.f, {0.f, 0.f, -150.f}},
                     {0.5f, 0.f, 0.f, 0.f, {0.f, 0.f, -5.f}}});
    return c;
}

Clip GlideHanging() {
    Clip c = Make("glide hanging", 2.f, true);
    for (float t : {0.f, 1.f, 2.f}) {
        const float sway = t == 1.f ? -1.f : 1.f;
        // An X turn of -172 swings the hanging arms forward and up until they point almost
        // straight overhead.
        Both(*c, B::LeftUpperArm, B::RightUpperArm, t, {-172.f, 0.f, 12.f});
        Both(*c, B::LeftLowerArm, B::RightLowerArm, t, {-5.f, 0.f, 0.f});
        Rot(*c, B::Head, t, {-12.f, 0.f, 0.f});
        // The thighs swing against each other and by different amounts: 10 and -6 at the ends, -10
        // and 6 in the middle.
        Rot(*c, B::LeftUpperLeg, t, {10.f * sway, 0.f, -4.f});
        Rot(*c, B::RightUpperLeg, t, {-6.f * sway, 0.f, 4.f});
        Both(*c, B::LeftLowerLeg, B::RightLowerLeg, t, {25.f, 0.f, 0.f});
    }
    return c;
}

// A running stride; `stride` scales the swings and `lean` tips the body forward.
Clip Run(const char* name, float period, float stride, float lean) {
    Clip c = Make(name, period, true);
    // One leg's cycle in quarters: reach, push, kick back, swing through.
    const float hip[] = {-45.f, -5.f, 35.f, -10.f};
    const float knee[] = {15.f, 40.f, 90.f, 100.f};
    const float arm[] = {40.f, 0.f, -40.f, 0.f};
    const float twist[] = {8.f, 0.f, -8.f, 0.f};
    for (int i = 0; i <= 4; ++i) {
        const float t = period * 0.25f * static_cast<float>(i);
        // Key 4 wraps to quarter 0 and closes the loop. The right side runs two quarters away from
        // the left: at i = 1 the left leg uses entry 1, push, and the right entry 3, swing
        // through.
        const int l = i % 4;
        const int r = (i + 2) % 4;
        // stride scales hips and upper arms but not the knees: at 1.25 the reach goes from -45 to
        // -56.25 degrees.
        Rot(*c, B::LeftUpperLeg, t, {hip[l] * stride, 0.f, 0.f});
        Rot(*c, B::LeftLowerLeg, t, {knee[l], 0.f, 0.f});
        Rot(*c, B::RightUpperLeg, t, {hip[r] * stride, 0.f, 0.f});
        Rot(*c, B::RightLowerLeg, t, {knee[r], 0.f, 0.f});
        Rot(*c, B::LeftUpperArm, t, {arm[l] * stride, 0.f, -8.f});
        Rot(*c, B::RightUpperArm, t, {arm[r] * stride, 0.f, 8.f});
        Both(*c, B::LeftLowerArm, B::RightLowerArm, t, {-80.f, 0.f, 0.f});
        Lift(*c, t, i % 2 == 1 ? 0.05f : 0.f);
        Rot(*c, B::Pelvis, t, {0.f, twist[l], 0.f});
        Rot(*c, B::Spine, t, {lean, 0.f, 0.f});
    }
    return c;
}

Clip Jump() {
    Clip c = Make("jump", 0.8f, false);
    // The last key is still a bent pose with the arms forward, not a standing one; since the clip
    // does not loop, the racer keeps it until another clip is set.
    AddBodyKeys(*c, {{0.f, 0.f, 0.f, 0.f, {0.f, 0.f, -10.f}},
                     {0.2f, -0.25f, -60.f, 100.f, {50.f, 0.f, -10.f}},
                     {0.35f, 0.1f, -5.f, 10.f, {-160.f, 0.f, -10.f}},
                     {0.6f, 0.f, -55.f, 75.f, {-120.f, 0.f, -10.f}},
                     {0.8f, 0.f, -30.f, 50.f, {-60.f, 0.f, -10.f}}});
    // The time matches the third key, where the pelvis has risen from -0.25 to 0.1, so the two
    // must be moved together. The name must equal the one heroAnim::OnAnimationEvent compares
    // with.
    c->AddEvent(0.35f, "MakeJump");
    return c;
}

Clip Win() {
    Clip c = Make("win", 1.f, true);
    // Hopping with both arms up, waving.
    AddBodyKeys(*c, {{0.f, 0.f, -30.f, 50.f, {0.f, 0.f, -155.f}},
                     {0.4f, 0.25f, -5.f, 10.f, {0.f, 0.f, -170.f}},
                     {0.6f, 0.f, -10.f, 15.f, {0.f, 0.f, -155.f}},
                     {0.8f, -0.08f, -35.f, 55.f, {0.f, 0.f, -145.f}},
                     {1.f, 0.f, -30.f, 50.f, {0.f, 0.f, -155.f}}});
    // Forearms and head get no keys from AddBodyKeys, so they can follow their own, evenly spaced
    // times.
    for (float t : {0.f, 0.5f, 1.f}) {
        Both(*c, B::LeftLowerArm, B::RightLowerArm, t, {0.f, 0.f, t == 0.5f ? -20.f : 5.f});
        Rot(*c, B::Head, t, {-15.f, 0.f, 0.f});
    }
    return c;
}

Clip Swim() {
    Clip c = Make("swim", 1.2f, true);
    for (int i = 0; i <= 4; ++i) {
        const float t = 0.3f * static_cast<float>(i);
        // Tipping the pelvis 80 degrees forward lays the body almost flat; the head bends back 50
        // to look ahead. The Z turn rolls the body from side to side at alternate keys.
        Rot(*c, B::Pelvis, t, {80.f, 0.f, i % 2 == 0 ? 6.f : -6.f});
        Lift(*c, t, -0.5f);
        Rot(*c, B::Head, t, {-50.f, 0.f, 0.f});
        // Crawl: each arm turns a full circle, the right half a turn behind the left.
        Rot(*c, B::LeftUpperArm, t, {-90.f * static_cast<float>(i), 0.f, -10.f});
        // At i = 1 the left arm is at -90 and this one at -270. Over the clip both go through 360
        // degrees, so the last key is the first orientation again.
        Rot(*c, B::RightUpperArm, t, {-90.f * static_cast<float>(i) - 180.f, 0.f, 10.f});
        const float kick = i % 2 == 0 ? 15.f : -15.f;
        Rot(*c, B::LeftUpperLeg, t, {kick, 0.f, 0.f});
        Rot(*c, B::RightUpperLeg, t, {-kick, 0.f, 0.f});
        Both(*c, B::LeftLowerLeg, B::RightLowerLeg, t, {15.f, 0.f, 0.f});
    }
    return c;
}

Clip Lose() {
    Clip c = Make("lose", 2.f, true);
    for (float t : {0.f, 0.5f, 1.f, 1.5f, 2.f}) {
        // The head goes 0, -15, 0, 15, 0 over the five keys while the rest of the body holds
        // still.
        const float shake = t == 0.5f ? -15.f : (t == 1.5f ? 15.f : 0.f);
        Lift(*c, t, -0.03f);
        Rot(*c, B::Spine, t, {20.f, 0.f, 0.f});
        Rot(*c, B::Chest, t, {10.f, 0.f, 0.f});
        Rot(*c, B::Head, t, {35.f, shake, 0.f});
        Both(*c, B::LeftUpperArm, B::RightUpperArm, t, {5.f, 0.f, -3.f});
        Both(*c, B::LeftUpperLeg, B::RightUpperLeg, t, {-8.f, 0.f, 0.f});
        Both(*c, B::LeftLowerLeg, B::RightLowerLeg, t, {12.f, 0.f, 0.f});
    }
    return c;
}

Clip BossGlide() {
    Clip c = Make("boss glide", 2.f, true);
    for (float t : {0.f, 1.f, 2.f}) {
        const float sway = t == 1.f ? -1.f : 1.f;
        // The body lies 75 degrees forward, and the head takes back 60 of that to face ahead.
        Rot(*c, B::Pelvis, t, {75.f, 0.f, 4.f * sway});
        Rot(*c, B::Head, t, {-60.f, 0.f, 0.f});
        Both(*c, B::LeftUpperArm, B::RightUpperArm, t, {-170.f, 0.f, 8.f});
        Rot(*c, B::LeftUpperLeg, t, {6.f * sway, 0.f, -5.f});
        Rot(*c, B::RightUpperLeg, t, {-6.f * sway, 0.f, 5.f});
        Both(*c, B::LeftLowerLeg, B::RightLowerLeg, t, {10.f, 0.f, 0.f});
    }
    return c;
}
}  // namespace

std::shared_ptr<const eng::AnimatorController> heroClips::Controller() {
    // A function-local static is initialised once, on the first call, and concurrent first callers
    // wait for it. It is shared by the characters, so it is handed out as const.
    static const std::shared_ptr<const eng::AnimatorController> controller = [] {
        auto c = std::make_shared<eng::AnimatorController>(kParameter);
        // The enum value is the clip's key in the controller. The values skip 6 and 14 to 19, and
        // no clip is set for those.
        auto set = [&c](Anim id, Clip clip) { c->SetClip(static_cast<int>(id), std::move(clip)); };
        set(Anim::idle, Idle());
        set(Anim::rideBike, RideBike());
        set(Anim::surf, Surf());
        set(Anim::flipBack, Flip("flip back", -1.f));
        set(Anim::flipForward, Flip("flip forward", 1.f));
        set(Anim::bounce, Bounce());
        set(Anim::glideHanging, GlideHanging());
        set(Anim::run, Run("run", 0.7f, 1.f, 10.f));
        set(Anim::finalRun, Run("final run", 0.5f, 1.25f, 20.f));
        set(Anim::jump, Jump());
        set(Anim::win, Win());
        set(Anim::swim, Swim());
        set(Anim::lose, Lose());
        set(Anim::bossGlide, BossGlide());
        return c;
    }();
    return controller;
}

}  // namespace kestrel
