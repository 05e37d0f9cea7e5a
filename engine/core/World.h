#pragma once
// Runs the frame. One world is current at a time; tests make their own and step it by hand.
//
// Frame order:
//   input (systems) -> Start of new behaviours -> fixed steps (FixedUpdate, physics step
//   with its trigger and collision callbacks), as many as scaled time asks, capped ->
//   Update -> routines -> tweens and delayed calls -> LateUpdate -> render (systems) ->
//   deferred destroys -> a requested scene load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/System.h"

namespace eng {

class Behaviour;
class Component;
class GameObject;
class Scene;
class TweenRunner;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool Exists();

    // Runs one frame lasting frameSeconds of unscaled time.
    void Step(float frameSeconds);
    // Hooks a system into the frame; the caller keeps it alive until RemoveSystem.
    void AddSystem(System* system);
    void RemoveSystem(System* system);
    // The world's own instance of a system type, made (and hooked in) on first use and
    // destroyed with the world.
    template <class T>
    T& GetOrCreateSystem() {
        for (auto& s : ownedSystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        ownedSystems_.push_back(std::move(owned));
        AddSystem(&ref);
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& s : ownedSystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    Scene& activeScene() { return *active_; }
    Scene& appScene() { return *app_; }
    // Asks for the scene to replace the active one at the end of this frame.
    void RequestLoad(std::string name);
    // Loads a scene now (between frames only: start-up and tests).
    void LoadNow(const std::string& name);
    void MarkPersistent(GameObject* object);

    TweenRunner& tweens() { return *tweens_; }
    int maxFixedStepsPerFrame = 8;
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

    // While a batch is open, Awake and OnEnable of new components wait until it closes, so a
    // builder can set up a whole object tree first (as a scene file or template would).
    void BeginAwakeBatch() { ++awakeBatchDepth_; }
    void EndAwakeBatch();

    // For objects kept for reuse instead of destroyed. Deactivates the object at the end of
    // the frame, in turn with the destroys asked for, just when a destroyed one would leave.
    void DeactivateAtFrameEnd(GameObject& object);
    // Moves the behaviours of the object and its children behind every listed one, keeping
    // their own order: taken out again, they run in the order a new copy's would.
    void ListAsNew(GameObject& object);
    // For objects built once and started again each time they are taken out: the behaviours
    // of the object and its children are listed behind every listed one in their tree order,
    // for every callback, with Start to run again, as a newly built copy's would be.
    void StartAsNew(GameObject& object);

  private:
    friend class Behaviour;
    friend class GameObject;
    friend class Transform;
    friend void Destroy(Object*);

    struct RoutineEntry {
        Ref<Behaviour> owner;
        Routine::Handle handle;
    };
    struct InvokeEntry {
        Ref<Behaviour> owner;
        double due;
        int64_t frame;
        std::function<void()> fn;
    };

    void ComponentAdded(Component* component);
    void ActivityChanged(GameObject& object, bool active);
    void AwakeAndEnable(Behaviour& b);
    // Runs Start if it has not run yet; true when it ran now (and may have changed anything).
    bool EnsureStarted(Behaviour& b);
    void StopRoutines(Behaviour* owner);
    void AddRoutine(Behaviour* owner, Routine::Handle h);
    void AddInvoke(Behaviour* owner, float delay, std::function<void()> fn);
    void CancelInvokes(Behaviour* owner);
    void QueueDestroy(Object* object);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void FlushDestroys();
    void UnloadActive();
    void RunFixedSteps();
    // Walks the behaviours listed for a callback that take callbacks now, in the order they
    // were added; ones added during the walk wait for the next.
    template <class F>
    void ForEachListed(int list, F&& f);
    void Unlist(Behaviour& b, int list);
    // Appends the behaviour to every list.
    void ListLast(Behaviour& b);
    void UnlistAll(Behaviour& b);
    void CompactLists();

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> app_;
    std::unique_ptr<TweenRunner> tweens_;
    std::vector<System*> systems_;
    std::vector<std::unique_ptr<System>> ownedSystems_;
    // Per callback (Behaviour::Callback), the behaviours that may still want it: all of them
    // until Start has run, or until the default (empty) callback was reached once.
    std::vector<Behaviour*> lists_[4];
    bool listsHaveGaps_ = false;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    struct Leaving {
        Ref<Object> object;
        bool deactivateOnly;
    };
    std::vector<Leaving> destroyQueue_;
    std::vector<Leaving> leavingNow_;   // the batch being flushed
    std::vector<GameObject*> subtree_;  // room kept for DestroyNow
    std::vector<Ref<Behaviour>> awakeQueue_;
    int awakeBatchDepth_ = 0;
    std::string pendingLoad_;
    double fixedAccumulator_ = 0.0;
    int fixedStepsLastFrame_ = 0;
};

}  // namespace eng
