// The "Rig Test" scene end to end, drawn offscreen: running on the road, seated with IK pins,
// then a ragdoll on the road.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/rig/HumanoidRig.h"
#include "scenes/rigTestScene.h"
#include "scenes/sceneCatalog.h"
#include "tests/engine/renderFixture.h"

namespace {

using B = eng::HumanoidBone;

class rigTestSceneTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        kestrel::sceneCatalog::RegisterAll();
        world->LoadNow(kestrel::rigTestScene::kName);
        rig = world->activeScene().Find("Runner")->GetComponent<eng::HumanoidRig>();
    }
    // Takes a point on the unscaled clock, not a duration: RunUntil(3.8f) after RunUntil(1.5f)
    // plays 2.3 s more. The small slack keeps rounding in the summed frame times from adding an
    // extra frame.
    void RunUntil(float seconds) {
        while (eng::Time::unscaledTime + 1e-6 < seconds) Frame();
    }
    // Both positions are in world space, so the result is the pin's remaining error in metres.
    float Distance(B bone, const char* anchor) {
        return glm::length(rig->bone(bone)->position() -
                           world->activeScene().Find("Seat")->transform().Find(anchor)->position());
    }
    // Pixels of the character's shirt colour: the character is in the picture.
    int ShirtPixels() const {
        // Walks the last picture four bytes per pixel and counts clearly red ones: (200, 60, 60)
        // counts, (200, 120, 60) does not.
        int count = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            if (pixels[i] > 150 && pixels[i + 1] < 110 && pixels[i + 2] < 110) ++count;
        return count;
    }

    eng::HumanoidRig* rig = nullptr;
};

// Samples one moment in each of the scene's three phases, so the times here must follow the
// scene's own schedule.
TEST_F(rigTestSceneTest, RunsSitsPinnedAndDropsAsARagdoll) {
    ASSERT_NE(rig, nullptr);
    RunUntil(1.5f);
    EXPECT_EQ(rig->animator()->currentClip()->name(), "run");
    EXPECT_GT(ShirtPixels(), 800);
    const glm::vec3 running = rig->transform().position();
    EXPECT_GT(glm::length(running), 5.f);

    RunUntil(3.8f);
    EXPECT_EQ(rig->animator()->currentClip()->name(), "ride bike");
    // Hands, feet and pelvis must sit within 1 cm of their anchors.
    EXPECT_LT(Distance(B::LeftHand, "Left Grip"), 0.01f);
    EXPECT_LT(Distance(B::RightHand, "Right Grip"), 0.01f);
    EXPECT_LT(Distance(B::LeftFoot, "Left Pedal"), 0.01f);
    EXPECT_LT(Distance(B::RightFoot, "Right Pedal"), 0.01f);
    EXPECT_LT(Distance(B::Pelvis, "Body Anchor"), 0.01f);
    EXPECT_GT(ShirtPixels(), 800);

    RunUntil(7.f);
    EXPECT_TRUE(rig->ragdoll()->isRagdoll());
    // Low pelvis and head show that the body has fallen, while the joint error shows that it has
    // not come apart.
    EXPECT_LT(rig->bone(B::Pelvis)->position().y, 0.4f);
    EXPECT_LT(rig->bone(B::Head)->position().y, 0.6f);
    EXPECT_LT(rig->ragdoll()->JointError(), 0.02f);
    EXPECT_GT(ShirtPixels(), 400);
}

}  // namespace
