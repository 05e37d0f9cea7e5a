// Multicast events: order, snapshot semantics, identity and dead subscribers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace {

// Checks who hears an event and in which order by letting each handler append a word to this one
// shared list, which is then compared with the expected sequence. Listeners are components made in
// a world that each test creates first. Handlers may unsubscribe, subscribe or raise again while a
// raise is running, and the lists show which of these changes the running raise sees. Tests that
// use the list clear it first, as it outlives them.
std::vector<std::string> heard;

struct Listener : eng::Behaviour {
    std::string name;
    eng::Event<>* event = nullptr;
    void Hear() { heard.push_back(name); }
    // Leaves the event while that event is calling it, so the list of subscribers changes in the
    // middle of a raise.
    void HearOnce() {
        heard.push_back(name + " once");
        event->Unsubscribe(this, &Listener::HearOnce);
    }
    void Other() { heard.push_back(name + " other"); }
};

// Gives the listener its name and event but does not subscribe it; each test does that itself,
// because the order of subscribing is what it checks.
Listener* Make(const std::string& name, eng::Event<>& e) {
    auto* l = eng::GameObject::Create(name)->AddComponent<Listener>();
    l->name = name;
    l->event = &e;
    return l;
}

TEST(Event, RaisesInSubscriptionOrderAndHandlersMayLeaveDuringARaise) {
    eng::World world;
    heard.clear();
    eng::Event<> e;
    auto* a = Make("a", e);
    auto* b = Make("b", e);
    e.Subscribe(a, &Listener::HearOnce);
    e.Subscribe(b, &Listener::Hear);
    e.Subscribe(a, &Listener::Other);
    // The first raise gives "a once", "b", "a other". By the second, the first handler has left,
    // and the other two keep their order.
    e.Raise();
    e.Raise();
    const std::vector<std::string> expected = {"a once", "b", "a other", "b", "a other"};
    EXPECT_EQ(heard, expected);
}

// A handler that, once, swaps a listener for a newcomer and raises the event again.
struct Echo : eng::Behaviour {
    eng::Event<>* event = nullptr;
    Listener* leaving = nullptr;
    Listener* newcomer = nullptr;
    bool echoed = false;
    void Hear() {
        heard.push_back("echo");
        // Without this stop the raise below would call this handler again without end. The flag is
        // set before raising for the same reason.
        if (echoed) return;
        echoed = true;
        event->Unsubscribe(leaving, &Listener::Other);
        event->Subscribe(newcomer, &Listener::Hear);
        event->Raise();
        heard.push_back("echo done");
    }
};

TEST(Event, ARaiseFromInsideAHandlerHasItsOwnSnapshotAndTheOuterOneGoesOn) {
    eng::World world;
    heard.clear();
    eng::Event<> e;
    auto* a = Make("a", e);
    auto* echo = eng::GameObject::Create("echo")->AddComponent<Echo>();
    echo->event = &e;
    echo->leaving = a;
    echo->newcomer = Make("new", e);
    e.Subscribe(a, &Listener::Hear);
    e.Subscribe(echo, &Echo::Hear);
    e.Subscribe(a, &Listener::Other);
    // The outer raise calls a, then echo. The inner one calls a, echo (which now returns early)
    // and new, and the outer one then still calls a's Other, although that was unsubscribed
    // meanwhile.
    e.Raise();
    // The inner raise sees the swap; the outer one ends its own snapshot as it began.
    const std::vector<std::string> once = {"a", "echo", "a", "echo", "new", "echo done", "a other"};
    EXPECT_EQ(heard, once);
    heard.clear();
    e.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "echo", "new"}));
}

TEST(Event, UnsubscribeMatchesObjectAndMethod) {
    eng::World world;
    heard.clear();
    eng::Event<> e;
    auto* a = Make("a", e);
    auto* b = Make("b", e);
    e.Subscribe(a, &Listener::Hear);
    e.Subscribe(b, &Listener::Hear);
    e.Subscribe(a, &Listener::Other);
    // Only the pair of a and Hear goes: b keeps the same method, and a keeps its other one.
    e.Unsubscribe(a, &Listener::Hear);
    e.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a other"}));
}

TEST(Event, RaisingWithoutSubscribersOrWithDestroyedOnesIsHarmless) {
    eng::World world;
    heard.clear();
    eng::Event<int> empty;
    empty.Raise(3);
    eng::Event<> e;
    auto* a = Make("a", e);
    e.Subscribe(a, &Listener::Hear);
    // The listener is never unsubscribed. After the destruction and a step of the world, the raise
    // must skip it, and it must no longer count as a subscriber.
    eng::Destroy(&a->gameObject());
    world.Step(0.01f);
    e.Raise();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(e.subscriberCount(), 0u);
}

TEST(Event, PassesArguments) {
    struct Sink {
        int total = 0;
        void Add(int v, int w) { total += v * w; }
    } sink;
    eng::Event<int, int> e;
    // Sink is a plain struct on the stack, so a subscriber need not be a component. The product 12
    // tells the two arguments apart from their sum, 7.
    e.Subscribe(&sink, &Sink::Add);
    e.Raise(3, 4);
    EXPECT_EQ(sink.total, 12);
}

}  // namespace
