// Transform hierarchy, Euler conventions and re-parenting.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace {

// Compares each component on its own, so a failure names the axis that is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// With no rotation forward is +Z and up is +Y. In the last case the roll first takes up to -X, and
// the yaw then carries -X to +Z. Yawing first and rolling about the fixed Z axis would leave up at
// -X and forward at +Y.
TEST(Transform, EulerAnglesTurnAxesTheEngineWay) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
        glm::vec3 up;
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // yaw right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},  // roll left
        // Z first, then X, then Y: the roll happens about the final forward axis.
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    eng::World world;
    auto* go = eng::GameObject::Create();
    for (const auto& c : cases) {
        go->transform().SetEulerAngles(c.euler);
        ExpectNear(go->transform().forward(), c.forward);
        ExpectNear(go->transform().up(), c.up);
    }
}

TEST(Transform, EulerAnglesRoundTrip) {
    const glm::vec3 angles[] = {{10, 20, 30}, {350, 5, 180}, {45, 270, 0}, {0, 0, 359}};
    for (const auto& a : angles) {
        const glm::quat q = eng::math::FromEuler(a);
        // Compares the rotations and not the angles, because different Euler triples can describe
        // the same rotation: 350 degrees and -10 degrees are one turn.
        EXPECT_LT(eng::math::Angle(eng::math::FromEuler(eng::math::ToEuler(q)), q), 0.01f);
    }
}

TEST(Transform, ChildrenFollowTheirParent) {
    eng::World world;
    auto* parent = eng::GameObject::Create("parent");
    auto* child = eng::GameObject::Create("child", &parent->transform());
    // The child is placed before the parent changes, so its world pose has to follow. Its offset
    // of 2 along Z is scaled to 4, turned by the yaw onto X and shifted by 1, which gives 5.
    child->transform().SetLocalPosition({0, 0, 2});
    parent->transform().SetPosition({1, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    ExpectNear(child->transform().position(), {5, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({5, 0, 0}), {0, 0, 2});
}

// The world pose by a walk up the chain, as the cache must reproduce it after any change.
struct WalkedPose {
    glm::mat4 matrix{1.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
};
WalkedPose Walk(const eng::Transform& t) {
    WalkedPose w;
    // Goes from the object up to its root using only local values and parent links, so it doesn't
    // depend on the cached world pose it is compared with.
    for (const eng::Transform* n = &t; n; n = n->parent()) {
        const glm::mat4 local = glm::translate(glm::mat4(1.f), n->localPosition()) *
                                glm::mat4_cast(n->localRotation()) *
                                glm::scale(glm::mat4(1.f), n->localScale());
        // Each parent is multiplied on the left, so for leaf, mid and root the product grows from
        // L to M * L to R * M * L. Swapping the factors would apply the parents in the wrong
        // order.
        w.matrix = local * w.matrix;
        w.rotation = n->localRotation() * w.rotation;
        w.scale *= n->localScale();
    }
    return w;
}

TEST(Transform, CachedWorldPoseFollowsEveryChangeAboveIt) {
    eng::World world;
    auto* root = eng::GameObject::Create("root");
    auto* mid = eng::GameObject::Create("mid", &root->transform());
    auto* leaf = eng::GameObject::Create("leaf", &mid->transform());
    auto* other = eng::GameObject::Create("other");
    eng::Transform& t = leaf->transform();
    // The offset matters: a leaf sitting on its parent's origin would not change position when
    // that parent turns, and the position check at the end of the loop would fail.
    t.SetLocalPosition({0, 1, 2});
    // The cases run in order on one hierarchy and each keeps the changes before it. The old
    // parent, for example, only stops mattering once mid has moved to the other one, so reordering
    // them changes the right value of moves.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;  // whether the leaf's world pose changes
    } cases[] = {
        {"root moves",
         [&] {
             root->transform().SetPosition({3, 0, -1});
         },
         true},
        {"mid turns",
         [&] {
             mid->transform().SetLocalEulerAngles({0, 40, 10});
         },
         true},
        {"root grows",
         [&] {
             root->transform().SetLocalScale({2, 1, 0.5f});
         },
         true},
        {"leaf moves and turns",
         [&] {
             t.SetPositionAndRotation({1, 2, 3}, eng::math::FromEuler({5, 0, 0}));
         },
         true},
        {"an unrelated object moves",
         [&] {
             other->transform().SetPosition({9, 9, 9});
         },
         false},
        {"mid moves under another parent",
         [&] { mid->transform().SetParent(&other->transform(), false); }, true},
        {"the old parent moves",
         [&] {
             root->transform().SetPosition({-4, 2, 0});
         },
         false},
        {"the new parent turns",
         [&] {
             other->transform().SetEulerAngles({0, 0, 30});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 before = t.position();  // read, so the cache is fresh
        // Taken after the position was read, so a refresh left over from the previous case can't
        // be mistaken for an effect of this change.
        const uint64_t version = t.poseVersion();
        c.change();
        const WalkedPose walked = Walk(t);
        ExpectNear(t.position(), glm::vec3(walked.matrix[3]));
        ExpectNear(t.lossyScale(), walked.scale);
        // A dot product of 1 needs the same quaternion, sign included. The same rotation stored
        // with all signs flipped would give -1 and fail.
        EXPECT_NEAR(glm::dot(t.rotation(), walked.rotation), 1.f, 1e-5f);
        ExpectNear(t.InverseTransformPoint(t.position()), glm::vec3(0.f));
        // Checked both ways: the version must change when the leaf's pose does, and must stay as
        // it was when something outside its parent chain moves.
        EXPECT_EQ(t.poseVersion() != version, c.moves);
        EXPECT_EQ(glm::length(t.position() - before) > 1e-4f, c.moves);
    }
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
    eng::World world;
    auto* parent = eng::GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});

    auto* kept = eng::GameObject::Create("kept");
    kept->transform().SetPosition({10, 0, 4});
    kept->transform().SetLocalScale({4, 4, 4});
    // Keeping the world pose means new local values. The offset of 4 along Z from the parent is
    // halved by its scale and turned back by its yaw, giving a local position of -2 along X.
    kept->transform().SetParent(&parent->transform(), true);
    ExpectNear(kept->transform().position(), {10, 0, 4});
    ExpectNear(kept->transform().forward(), {0, 0, 1});
    ExpectNear(kept->transform().lossyScale(), {4, 4, 4});
    ExpectNear(kept->transform().localPosition(), {-2, 0, 0});

    auto* local = eng::GameObject::Create("local");
    local->transform().SetPosition({0, 0, 1});
    // Keeping the local values moves the object in the world instead: 1 along Z is doubled, turned
    // onto X and added to the parent's 10, giving 12.
    local->transform().SetParent(&parent->transform(), false);
    ExpectNear(local->transform().localPosition(), {0, 0, 1});
    ExpectNear(local->transform().position(), {12, 0, 0});

    // And back to the root keeps the world pose.
    kept->transform().SetParent(nullptr, true);
    ExpectNear(kept->transform().position(), {10, 0, 4});
    // Only the second object is left, so the parent must have let go of the first one when it went
    // back to the root.
    EXPECT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(parent->transform().GetChild(0), &local->transform());
}

TEST(Transform, RefusesToBecomeItsOwnDescendant) {
    eng::World world;
    auto* a = eng::GameObject::Create("a");
    auto* b = eng::GameObject::Create("b", &a->transform());
    // Accepting this would close a loop of parents, and a walk up the chain such as Walk would
    // never end. Both links must stay as they were.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST(Transform, ChildrenKeepTheirOrder) {
    eng::World world;
    auto* root = eng::GameObject::Create("root");
    for (const char* n : {"first", "second", "third"})
        eng::GameObject::Create(n, &root->transform());
    // Moving the last child to the front shifts the other two back by one without swapping them:
    // third, first, second.
    root->transform().GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "third");
    EXPECT_EQ(root->transform().GetChild(1)->gameObject().name(), "first");
    EXPECT_EQ(root->transform().Find("second")->GetSiblingIndex(), 2);
}

TEST(MathUtil, BlendsClampAndRoundHalfToEven) {
    EXPECT_FLOAT_EQ(eng::math::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(eng::math::InverseLerp(2, 4, 9), 1.f);
    // An empty range would divide zero by zero, so it must give 0 and not NaN.
    EXPECT_FLOAT_EQ(eng::math::InverseLerp(3, 3, 3), 0.f);
    // The factor is clamped to 1. Without that, 1.5 would run past the end to 13.
    EXPECT_FLOAT_EQ(eng::math::Lerp(4, 10, 1.5f), 10.f);
    // Halves go to the even neighbour. Rounding them away from zero would give 3 for 2.5 and -1
    // for -0.5.
    EXPECT_EQ(eng::math::RoundToInt(2.5f), 2);
    EXPECT_EQ(eng::math::RoundToInt(3.5f), 4);
    EXPECT_EQ(eng::math::RoundToInt(-0.5f), 0);
}

}  // namespace
