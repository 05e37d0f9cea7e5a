/*
 * Drives each frame and decides when objects wake, start, leave and are freed. Step walks one list
 * of behaviours per callback, and the code it calls may add, disable or destroy anything
 * meanwhile. So nothing shrinks under a running loop: lists get null gaps, routines and delayed
 * calls are emptied in place, and destroys are queued; the cleanup follows once the loop is over.
 * A behaviour's listIndex_ must match its slots in lists_, which the listing functions keep true
 * together. Destroyed objects are freed in FlushDestroys, or in UnloadActive when a scene goes.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRunner.h"

namespace eng {

namespace {
// Set by the newest world and cleared only by that same world's destructor, so an older world
// going away leaves it alone.
World* current = nullptr;
// See Routine.cpp: float frame times fall a hair short of round sums.
constexpr double kSlack = 1e-6;

// Parent before children, depth first. The child vectors are walked live, so f must not change the
// child list of an object whose children are being visited.
void ForSubtree(GameObject& root, const std::function<void(GameObject&)>& f) {
    f(root);
    for (Transform* child : root.transform().children()) ForSubtree(child->gameObject(), f);
}
}  // namespace

// Null is ignored. Anything else needs a current world, and stays usable until the queue is
// flushed at the end of the frame.
void Destroy(Object* object) {
    if (object) World::Current().QueueDestroy(object);
}

World::World()
    : active_(std::make_unique<Scene>("")),
      app_(std::make_unique<Scene>("DontDestroyOnLoad")),
      tweens_(std::make_unique<TweenRunner>()) {
    if (current) LogWarning("a second world was created; the newest one is current");
    current = this;
    Time::Reset();
}

World::~World() {
    UnloadActive();
    // UnloadActive works on active_ alone; swapping lets the persistent objects leave through the
    // same callbacks.
    std::swap(active_, app_);
    UnloadActive();
    // A coroutine handle does not own its frame, so frames still suspended have to be destroyed by
    // hand.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    systems_.clear();
    // Scenes first (their components leave the systems), then the systems themselves.
    active_.reset();
    app_.reset();
    ownedSystems_.clear();
    if (current == this) current = nullptr;
}

// Needs a living world; ask Exists() first where there may be none.
World& World::Current() { return *current; }

bool World::Exists() { return current != nullptr; }

// Lowest order() runs first; the stable sort keeps systems of equal order in the sequence they
// were added.
void World::AddSystem(System* system) {
    systems_.push_back(system);
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const System* a, const System* b) { return a->order() < b->order(); });
}

void World::RemoveSystem(System* system) { std::erase(systems_, system); }

namespace {
// Stands for "no slot in this list" in listIndex_, which makes a second Unlist do nothing.
constexpr size_t kUnlisted = static_cast<size_t>(-1);
}  // namespace

// Reads slots by index up to a length taken beforehand, since f may append to the same vector and
// move its storage. Activity is tested right before each call, so a behaviour switched off by an
// earlier one in the walk is skipped.
template <class F>
void World::ForEachListed(int list, F&& f) {
    const std::vector<Behaviour*>& items = lists_[list];
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = items[i];
        if (b && b->isActiveAndEnabled()) f(*b);
    }
}

// Leaves a null instead of erasing: a walk in progress keeps its place and the indexes of the
// other behaviours stay right.
void World::Unlist(Behaviour& b, int list) {
    size_t& index = b.listIndex_[list];
    if (index == kUnlisted) return;
    lists_[list][index] = nullptr;
    index = kUnlisted;
    listsHaveGaps_ = true;
}

// Overwrites listIndex_ unseen, so the behaviour must not be listed already; its old slots would
// stay behind and it would be called twice.
void World::ListLast(Behaviour& b) {
    for (int list = 0; list < Behaviour::kCallbackCount; ++list) {
        b.listIndex_[list] = lists_[list].size();
        lists_[list].push_back(&b);
    }
}

void World::UnlistAll(Behaviour& b) {
    for (int list = 0; list < Behaviour::kCallbackCount; ++list) Unlist(b, list);
}

// Closing gaps shifts later entries, so the indexes are written anew: [A, null, B] becomes [A, B]
// and B goes from 2 to 1. Must not run during a ForEachListed walk.
void World::CompactLists() {
    // The header sizes lists_ with a plain number; this ties it to the callback count.
    static_assert(std::extent_v<decltype(lists_)> == Behaviour::kCallbackCount);
    for (int list = 0; list < Behaviour::kCallbackCount; ++list) {
        std::vector<Behaviour*>& items = lists_[list];
        std::erase(items, nullptr);
        for (size_t i = 0; i < items.size(); ++i) items[i]->listIndex_[list] = i;
    }
    listsHaveGaps_ = false;
}

void World::Step(float frameSeconds) {
    Time::unscaledDeltaTime = frameSeconds;
    // With timeScale 0.5, a frame of 0.02 s moves time by 0.01 and unscaledTime by 0.02.
    Time::deltaTime = frameSeconds * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += frameSeconds;
    ++Time::frameCount;

    for (System* s : systems_) s->BeginFrame();
    // An inactive behaviour keeps its slot here and starts on a later frame. One that becomes
    // active after this pass gets Start just before its first FixedUpdate, Update or LateUpdate.
    ForEachListed(Behaviour::kStart, [this](Behaviour& b) { EnsureStarted(b); });
    RunFixedSteps();
    ForEachListed(Behaviour::kUpdate, [this](Behaviour& b) {
        // ForEachListed has just checked; only a Start run now can have changed it.
        if (EnsureStarted(b) && !b.isActiveAndEnabled()) return;
        b.Update();
        // Tested after the call, so a bit set during it counts at once. The behaviour then stays
        // out of this list until StartAsNew clears unused_.
        if (b.unused_ & (1u << Behaviour::kUpdate)) Unlist(b, Behaviour::kUpdate);
    });

    // Routines started during this pass have already run to their first wait.
    const size_t routineCount = routines_.size();
    for (size_t i = 0; i < routineCount; ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.handle) continue;
        Behaviour* owner = e.owner.get();
        // A routine whose owner is gone or whose object is inactive ends here rather than pausing.
        // The owner's enabled_ flag is not looked at.
        bool finished = !owner || !owner->gameObject().activeInHierarchy();
        if (!finished) finished = Routine::Tick(e.handle);
        RoutineEntry& after = routines_[i];  // the vector may have grown during the tick
        // The owner is empty here if the tick itself led to StopRoutines. The coroutine is
        // suspended again by now, and only a suspended one may be destroyed.
        if ((finished || !after.owner) && after.handle) {
            after.handle.destroy();
            after.handle = {};
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });

    tweens_->Tick();
    const size_t invokeCount = invokes_.size();
    for (size_t i = 0; i < invokeCount; ++i) {
        InvokeEntry& e = invokes_[i];
        if (!e.fn) continue;
        if (!e.owner) {
            e.fn = nullptr;
            continue;
        }
        // Waits for a later frame than the one that asked, even with no delay, and then for the
        // due time: asked at 2.0 with delay 0.5, it runs in the first frame whose time reaches
        // 2.5, give or take kSlack.
        if (Time::frameCount <= e.frame || Time::time + kSlack < e.due) continue;
        // Taken out before the call: fn may add delayed calls, which can move the vector and leave
        // e dangling, or cancel its owner's, which would otherwise destroy the function while it
        // runs.
        auto fn = std::move(e.fn);
        invokes_[i].fn = nullptr;
        fn();
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.fn; });

    ForEachListed(Behaviour::kLateUpdate, [this](Behaviour& b) {
        // ForEachListed has just checked; only a Start run now can have changed it.
        if (EnsureStarted(b) && !b.isActiveAndEnabled()) return;
        b.LateUpdate();
        if (b.unused_ & (1u << Behaviour::kLateUpdate)) Unlist(b, Behaviour::kLateUpdate);
    });
    for (System* s : systems_) s->Render();

    FlushDestroys();
    // After the flush, so the gaps left by destroyed behaviours close in the same frame.
    if (listsHaveGaps_) CompactLists();
    if (!pendingLoad_.empty()) {
        // Emptied before loading, so a load requested while the new scene is built is kept for the
        // end of the next frame.
        const std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        LoadNow(name);
    }
}

void World::RunFixedSteps() {
    const double fixed = Time::fixedDeltaTime;
    fixedStepsLastFrame_ = 0;
    // A zero step would never use up the accumulator and the loop would not end.
    if (fixed <= 0) return;
    fixedAccumulator_ += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    while (fixedAccumulator_ + kSlack >= fixed) {
        if (fixedStepsLastFrame_ == maxFixedStepsPerFrame) {
            // Too far behind: drop the backlog rather than spiral.
            fixedAccumulator_ = std::fmod(fixedAccumulator_, fixed);
            break;
        }
        fixedAccumulator_ -= fixed;
        ++fixedStepsLastFrame_;
        // Code called during a step reads the step length as deltaTime; the frame's value is put
        // back after each step. Time::time does not advance between steps.
        Time::deltaTime = static_cast<float>(fixed);
        Time::inFixedStep = true;
        ForEachListed(Behaviour::kFixedUpdate, [this](Behaviour& b) {
            if (EnsureStarted(b) && !b.isActiveAndEnabled()) return;
            b.FixedUpdate();
            if (b.unused_ & (1u << Behaviour::kFixedUpdate)) Unlist(b, Behaviour::kFixedUpdate);
        });
        for (System* s : systems_) s->FixedStep(static_cast<float>(fixed));
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
    }
    // A step granted by kSlack can leave the remainder a hair below zero.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void World::ComponentAdded(Component* component) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b) return;
    // Listed at once, even in a batch or on an inactive object, so that the order of adding
    // decides the order of callbacks.
    ListLast(*b);
    if (awakeBatchDepth_ > 0) {
        // Makes ActivityChanged pass over it, so switching the object on inside the batch does not
        // wake it early.
        b->awakePending_ = true;
        awakeQueue_.emplace_back(b);
    } else if (b->gameObject().activeInHierarchy()) {
        AwakeAndEnable(*b);
    }
}

// Batches nest, and only the outermost close wakes anything. The queue is swapped out first
// because an Awake may open a batch of its own. All pending flags are cleared before the first
// Awake, so one that activates another queued object wakes it right away.
void World::EndAwakeBatch() {
    if (--awakeBatchDepth_ > 0) return;
    std::vector<Ref<Behaviour>> queue;
    queue.swap(awakeQueue_);
    for (auto& r : queue)
        if (r) r->awakePending_ = false;
    for (auto& r : queue) {
        Behaviour* b = r.get();
        // May be awake already, through an earlier Awake in this loop. Those on inactive objects
        // are left for ActivityChanged.
        if (!b || b->awoken_ || b->destroyRequested()) continue;
        if (b->gameObject().activeInHierarchy()) AwakeAndEnable(*b);
    }
}

void World::AwakeAndEnable(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
    }
    // Tested after Awake, which may have disabled the behaviour, deactivated its object or asked
    // for its destruction.
    if (b.enabled_ && b.gameObject().activeInHierarchy() && !b.destroyRequested()) b.OnEnable();
}

bool World::EnsureStarted(Behaviour& b) {
    if (b.started_) return false;
    // Set before Start runs, so a nested call cannot start it twice.
    b.started_ = true;
    Unlist(b, Behaviour::kStart);
    b.Start();
    return true;
}

// Covers this object's own behaviours, not its children's; DestroyNow goes through the subtree
// itself.
void World::ActivityChanged(GameObject& object, bool active) {
    auto& comps = object.components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (!b || b->awakePending_) continue;
        if (active) {
            AwakeAndEnable(*b);
        } else {
            if (b->awoken_ && b->enabled_) b->OnDisable();
            StopRoutines(b);
        }
    }
}

// The entry takes over the coroutine frame; Step or the destructor destroys it.
void World::AddRoutine(Behaviour* owner, Routine::Handle h) { routines_.push_back({owner, h}); }

void World::StopRoutines(Behaviour* owner) {
    // Entries are only cleared of their owner here; the frame loop destroys the frames,
    // since the routine asking for this may be the one running right now.
    for (auto& r : routines_)
        if (r.owner == owner) r.owner.reset();
}

// Due in scaled time, so a timeScale of 0 holds the call back.
void World::AddInvoke(Behaviour* owner, float delay, std::function<void()> fn) {
    invokes_.push_back({owner, Time::time + delay, Time::frameCount, std::move(fn)});
}

// Emptied, not erased, since a delayed call may cancel others while Step loops over them.
void World::CancelInvokes(Behaviour* owner) {
    for (auto& e : invokes_)
        if (e.owner == owner) e.fn = nullptr;
}

void World::QueueDestroy(Object* object) {
    if (object->destroyRequested_) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // The whole subtree is flagged but only its root queued, so a later Destroy of a child or
        // component in it is dropped.
        ForSubtree(*go, [](GameObject& o) {
            o.destroyRequested_ = true;
            for (auto& c : o.components_) c->destroyRequested_ = true;
        });
    } else if (dynamic_cast<Transform*>(object)) {
        LogWarning("a Transform cannot be destroyed on its own; destroy its object instead");
        return;
    } else {
        object->destroyRequested_ = true;
    }
    destroyQueue_.push_back({Ref<Object>(object), false});
}

void World::DeactivateAtFrameEnd(GameObject& object) {
    destroyQueue_.push_back({Ref<Object>(&object), true});
}

void World::FlushDestroys() {
    // The two queues trade places and keep their room: a frame's destroys allocate nothing.
    while (!destroyQueue_.empty()) {
        // OnDisable and OnDestroy may ask for more destroys; those land in the other queue and are
        // handled by the next turn of the loop, still in this frame.
        leavingNow_.swap(destroyQueue_);
        for (const Leaving& leaving : leavingNow_) {
            Object* o = leaving.object.get();
            if (!o) continue;
            auto* go = dynamic_cast<GameObject*>(o);
            if (leaving.deactivateOnly) {
                if (!o->destroyRequested_) go->SetActive(false);
            } else if (go) {
                DestroyNow(go);
            } else {
                DestroyComponentNow(static_cast<Component*>(o));
            }
        }
        leavingNow_.clear();
    }
}

// Moves only slots still held, leaving started_ and unused_ alone: with X and Y in the subtree,
// [A, X, B, Y] becomes [A, null, B, null, X, Y]. The length taken beforehand keeps moved entries
// from being visited again.
void World::ListAsNew(GameObject& object) {
    const Transform& root = object.transform();
    for (int list = 0; list < Behaviour::kCallbackCount; ++list) {
        std::vector<Behaviour*>& items = lists_[list];
        const size_t n = items.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = items[i];
            if (!b || !b->transform().IsChildOf(root)) continue;
            items[i] = nullptr;
            b->listIndex_[list] = items.size();
            items.push_back(b);
            listsHaveGaps_ = true;
        }
    }
}

// awoken_ is kept, so Awake does not run again. Old slots must go before ListLast writes new
// indexes.
void World::StartAsNew(GameObject& object) {
    ForSubtree(object, [this](GameObject& o) {
        for (auto& c : o.components_) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            UnlistAll(*b);
            b->started_ = false;
            b->unused_ = 0;
            ListLast(*b);
        }
    });
}

// Goes through the whole subtree once per stage: OnDisable, OnDestroy, component teardown, then
// freeing. Handlers can therefore still reach the other objects of the subtree.
void World::DestroyNow(GameObject* object) {
    // Taken, not shared: a nested call would find it empty and make its own.
    std::vector<GameObject*> subtree = std::move(subtree_);
    subtree.clear();
    ForSubtree(*object, [&](GameObject& o) { subtree.push_back(&o); });
    for (GameObject* o : subtree) {
        if (o->activeInHierarchy_) ActivityChanged(*o, false);
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
            if (b && b->awoken_) b->OnDestroy();
        }
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            c->OnComponentDestroy();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnlistAll(*b);
        }
    }
    // The parent survives and holds plain pointers to its children, so this one has to leave
    // before it is freed.
    if (Transform* p = object->transform_->parent_) std::erase(p->children_, object->transform_);
    object->transform_->parent_ = nullptr;
    // Children first, so no transform outlives its parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        auto& list = o->scene_->objects_;
        auto found =
            std::find_if(list.begin(), list.end(),
                         [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (found != list.end()) list.erase(found);
    }
    // Only the room is handed back; the pointers in it now dangle and are cleared by the next call
    // before use.
    subtree_ = std::move(subtree);
}

void World::DestroyComponentNow(Component* component) {
    GameObject& owner = component->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->awoken_ && b->enabled_ && owner.activeInHierarchy_) b->OnDisable();
        StopRoutines(b);
        if (b->awoken_) b->OnDestroy();
        UnlistAll(*b);
    }
    component->OnComponentDestroy();
    // Last, as this frees the component; its list slots are gone by then.
    std::erase_if(owner.components_, [component](const std::unique_ptr<Component>& c) {
        return c.get() == component;
    });
}

void World::UnloadActive() {
    // OnDestroy handlers may create objects of their own; those go in the next pass.
    for (int pass = 0; pass < 16 && !active_->objects_.empty(); ++pass) {
        for (GameObject* root : active_->RootObjects()) {
            root->destroyRequested_ = true;
            DestroyNow(root);
        }
    }
    if (!active_->objects_.empty()) LogWarning("objects kept appearing while a scene unloaded");
    tweens_->DropSceneTweens(*app_);
    for (System* s : systems_) s->SceneUnloaded();
}

// The last request in a frame wins.
void World::RequestLoad(std::string name) { pendingLoad_ = std::move(name); }

void World::LoadNow(const std::string& name) {
    // Looked up before anything is unloaded, so an unknown name leaves the active scene as it is.
    const Scenes::Builder* builder = Scenes::Find(name);
    if (!builder) {
        LogWarning("scene '" + name + "' is not registered");
        return;
    }
    UnloadActive();
    active_ = std::make_unique<Scene>(name);
    // Awake calls wait until the builder has made everything, so they can find objects built after
    // their own.
    BeginAwakeBatch();
    (*builder)();
    EndAwakeBatch();
}

void World::MarkPersistent(GameObject* object) {
    // Unloading a scene destroys whole subtrees, so a persistent object cannot stay below a parent
    // in that scene.
    if (object->transform().parent()) {
        LogWarning("'" + object->name() + "' left its parent to survive scene loads");
        object->transform().SetParent(nullptr, true);
    }
    object->MoveToScene(app_.get());
}

}  // namespace eng
