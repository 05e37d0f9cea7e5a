// The racer's character clips: one per animation value, each moving the rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/rig/HumanoidRig.h"
#include "racers/heroClips.h"

namespace {

// Eighteen of these steps make the 0.3 s each clip gets below.
constexpr float kFrame = 1.f / 60.f;

// One rig plays the clips one after another, so each pose is reached from the clip before it and
// not from a fresh rig.
TEST(heroClips, EveryValueHasAClipThatMovesTheRig) {
    using Anim = kestrel::heroClips::Anim;
    struct Case {
        Anim anim;
        // The flips, the bounce and the jump play once; the others repeat.
        bool loops;
    } cases[] = {{Anim::idle, true},         {Anim::rideBike, true},     {Anim::surf, true},
                 {Anim::flipBack, false},    {Anim::flipForward, false}, {Anim::bounce, false},
                 {Anim::glideHanging, true}, {Anim::run, true},          {Anim::finalRun, true},
                 {Anim::jump, false},        {Anim::win, true},          {Anim::swim, true},
                 {Anim::lose, true},         {Anim::bossGlide, true}};
    eng::World world;
    eng::HumanoidRig* rig = eng::HumanoidRig::Build("rig", nullptr, eng::RigLook::Preset(1),
                                                    kestrel::heroClips::Controller());
    const auto controller = kestrel::heroClips::Controller();
    EXPECT_EQ(controller->parameter(), "animInt");
    // With the lookup of each row below, this ties the table to the controller: a state added
    // without a row here fails the count.
    EXPECT_EQ(controller->states().size(), std::size(cases));
    for (const Case& c : cases) {
        const int value = static_cast<int>(c.anim);
        SCOPED_TRACE(value);
        const eng::AnimationClip* clip = controller->ClipFor(value);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->loop(), c.loops);
        // Every track names a bone of the rig.
        for (const auto& track : clip->tracks())
            EXPECT_NE(std::find(eng::kHumanoidBoneNames.begin(), eng::kHumanoidBoneNames.end(),
                                track.bone),
                      eng::kHumanoidBoneNames.end())
                << track.bone;
        // A moment in, the pose is away from the bind pose.
        rig->animator()->SetInteger(kestrel::heroClips::kParameter, value);
        for (int i = 0; i < 18; ++i) world.Step(kFrame);
        float largest = 0.f;
        // The quaternion is written w first, so {1, 0, 0, 0} is no rotation, and the angle to it
        // tells how far a bone is turned from its parent. Only the largest angle counts, since a
        // clip may leave many bones still.
        for (int b = 0; b < eng::kHumanoidBoneCount; ++b)
            largest = std::max(
                largest,
                eng::math::Angle(rig->bone(static_cast<eng::HumanoidBone>(b))->localRotation(),
                                 {1, 0, 0, 0}));
        // The margin keeps a nearly motionless clip from passing on rounding alone.
        EXPECT_GT(largest, 5.f);
    }
}

}  // namespace
