// Missing templates and components: one warning naming what is missing, null to the caller,
// and a behaviour that cannot work without a component disabled rather than half running.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Templates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Holds nothing, because only its type matters: InstantiateWith looks for it on the built object.
// The warning spells the type out with its namespace, so renaming or moving it changes the text
// expected below.
struct Wanted : eng::Behaviour {};

struct Needed : eng::Behaviour {};

struct NeedsNeeded : eng::Behaviour {
    Needed* needed = nullptr;
    int enables = 0, disables = 0, updates = 0;
    // Keeps what Require returns, so the test can tell a found component from null. The same call
    // also switches this behaviour off when nothing is found.
    void Awake() override { needed = Require<Needed>(); }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void Update() override { ++updates; }
};

TEST(MissingParts, ATemplateThatIsNotThereOrLacksTheComponentIsNullWithOneWarning) {
    eng::World world;
    eng::Templates::Register(
        "bare", [](eng::Transform* parent) { return eng::GameObject::Create("bare", parent); });
    eng::Templates::Register("wanted", [](eng::Transform* parent) {
        eng::GameObject* root = eng::GameObject::Create("wanted", parent);
        root->AddComponent<Wanted>();
        return root;
    });
    enum class Call { plain, withWanted, ifRegistered };
    const struct {
        const char* name;
        Call call;
        bool built;
        const char* warning;  // null: none
    } cases[] = {
        {"nowhere", Call::plain, false, "template 'nowhere' is not registered"},
        {"nowhere", Call::withWanted, false, "template 'nowhere' is not registered"},
        {"nowhere", Call::ifRegistered, false, nullptr},
        {"bare", Call::plain, true, nullptr},
        {"bare", Call::ifRegistered, true, nullptr},
        {"bare", Call::withWanted, false, "template 'bare' has no (anonymous namespace)::Wanted"},
        {"wanted", Call::withWanted, true, nullptr},
    };
    for (const auto& c : cases) {
        // The call shows up as a number in a failure message: 0 is plain, 1 is withWanted and 2 is
        // ifRegistered.
        SCOPED_TRACE(std::string(c.name) + " call " + std::to_string(static_cast<int>(c.call)));
        // A fresh capture for each case, so the count of lines below belongs to this one call.
        eng::LogCapture log;
        eng::GameObject* built = nullptr;
        if (c.call == Call::plain) built = eng::Templates::Instantiate(c.name);
        if (c.call == Call::ifRegistered) built = eng::Templates::InstantiateIfRegistered(c.name);
        // InstantiateWith returns the component rather than the object, so the object is reached
        // through it, and a null result leaves built null.
        if (c.call == Call::withWanted)
            if (Wanted* wanted = eng::Templates::InstantiateWith<Wanted>(c.name))
                built = &wanted->gameObject();
        EXPECT_EQ(built != nullptr, c.built);
        if (c.warning) {
            // Asserted, not expected, because the next line reads the first entry. A failure here
            // ends the whole test, so the later cases do not run.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0], std::string("warning: ") + c.warning);
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        }
    }
    // The rejected copy still counts until a step has run. Four objects were built, three "bare"
    // and one "wanted", and one "bare" goes, which leaves three.
    world.Step(kFrame);
    // The copy without the component is gone again: of three "bare" copies two are left.
    EXPECT_EQ(world.activeScene().objectCount(), 3u);
}

TEST(MissingParts, ABehaviourWithoutTheComponentItRequiresIsDisabledWithOneWarning) {
    const struct {
        bool hasNeeded;
        bool enabled;
        // Two steps give two updates after a single enable. Without the component OnEnable is
        // never called, so there is no OnDisable to match it either.
        int enables, disables, updates;
    } cases[] = {{true, true, 1, 0, 2}, {false, false, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hasNeeded ? "with the component" : "without it");
        eng::World world;
        eng::LogCapture log;
        // Built as a template is: Awake sees the whole object.
        world.BeginAwakeBatch();
        eng::GameObject* racer = eng::GameObject::Create("racer");
        auto* needs = racer->AddComponent<NeedsNeeded>();
        // Added after the behaviour that needs it. That works only because Awake waits for
        // EndAwakeBatch; run at once, Require would find nothing in either case.
        if (c.hasNeeded) racer->AddComponent<Needed>();
        world.EndAwakeBatch();
        world.Step(kFrame);
        world.Step(kFrame);
        EXPECT_EQ(needs->enabled(), c.enabled);
        EXPECT_EQ(needs->needed != nullptr, c.hasNeeded);
        EXPECT_EQ(needs->enables, c.enables);
        EXPECT_EQ(needs->disables, c.disables);
        EXPECT_EQ(needs->updates, c.updates);
        if (c.hasNeeded) {
            EXPECT_TRUE(log.lines().empty());
        } else {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0],
                      "warning: 'racer': (anonymous namespace)::NeedsNeeded needs a (anonymous "
                      "namespace)::Needed on the same object; it is disabled");
        }
    }
}

}  // namespace
