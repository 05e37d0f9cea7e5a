#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace eng {

namespace {

// What the user index of a Bullet object says its user pointer is.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;
// A pair starts touching once its shapes are this close (m); it stays touching while Bullet
// keeps any contact point, so resting contacts do not flicker. Bullet sometimes drops and
// remakes the contacts of a compound shape, so a pair ends only after a whole step without
// any (exits come one step late).
constexpr float kTouchDistance = 1e-3f;
// Rays longer than this are cut (an endless ray would overflow Bullet's math).
constexpr float kMaxRayLength = 1e5f;
// Contact manifolds and pair algorithms Bullet keeps ready (more are allocated past the pool):
// a race holds about 200 pairs at most, and Bullet's 4096 of each would take 4.4 MB.
constexpr int kContactPoolSize = 1024;
// Steps after its last move before a sleeping or static object's pairs are passed over.
constexpr uint64_t kStepsToSettle = 3;

btDefaultCollisionConstructionInfo ContactPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    return info;
}

// Bullet's child-shape filters are global functions; they consult the live world.
PhysicsWorld* liveWorld = nullptr;

bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!liveWorld || !ca || !cb) return true;
    return liveWorld->LayersCollide(Physics::LayerBit(ca->gameObject().layer()),
                                    Physics::LayerBit(cb->gameObject().layer()));
}

// Behaviours of an object that take callbacks now; callbacks may add components.
template <class F>
void ForEachReceiver(GameObject& object, F&& call) {
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (b && b->isActiveAndEnabled()) call(*b);
    }
}

// The collider's object and, when different, the object of the body it belongs to.
template <class F>
void ForEachReceiverOf(const Collider& collider, F&& call) {
    GameObject& own = collider.gameObject();
    ForEachReceiver(own, call);
    RigidBody* body = collider.attachedRigidbody();
    if (body && &body->gameObject() != &own) ForEachReceiver(body->gameObject(), call);
}

}  // namespace

// A transform's world pose and scale in one walk up the hierarchy (the Transform getters
// walk it once per value). point is a local point whose world position is wanted.
struct PhysicsWorld::WorldPose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};

    WorldPose() = default;
    WorldPose(const Transform& t, const glm::vec3& point) : position(point) {
        for (const Transform* n = &t; n; n = n->parent()) {
            position = n->localPosition() + n->localRotation() * (n->localScale() * position);
            rotation = n->localRotation() * rotation;
            scale *= n->localScale();
        }
        scale = glm::abs(scale);
    }
    explicit WorldPose(const Transform& t) : WorldPose(t, glm::vec3(0.f)) {}
    // The world scale alone: a compound child takes its pose from its body's frame instead.
    static WorldPose ScaleOf(const Transform& t) {
        WorldPose pose;
        for (const Transform* n = &t; n; n = n->parent()) pose.scale *= n->localScale();
        pose.scale = glm::abs(pose.scale);
        return pose;
    }
    // The collider's pose in the frame of the body it belongs to, from the local transforms
    // between the two: exact, and steady however the body moves (Bullet starts its compound
    // contacts afresh whenever a child's pose changes).
    void ToBodyFrame(const Collider& collider, const RigidBody& body) {
        const Transform* frame = &body.transform();
        position = collider.center();
        rotation = glm::quat(1.f, 0.f, 0.f, 0.f);
        for (const Transform* n = &collider.transform(); n != frame; n = n->parent()) {
            position = n->localPosition() + n->localRotation() * (n->localScale() * position);
            rotation = n->localRotation() * rotation;
        }
        position *= frame->lossyScale();
    }
};

struct PhysicsWorld::Contact {
    uint64_t serialA, serialB;  // serialA < serialB
    Collider* a;
    Collider* b;
    bool trigger;
    glm::vec3 point, normal;  // normal points from b toward a
    float impulse;
    bool missedStep = false;  // kept through one step without contact points

    bool SameKey(const Contact& o) const { return serialA == o.serialA && serialB == o.serialB; }
    bool operator<(const Contact& o) const {
        return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
};

struct PhysicsWorld::Notice {
    Contact contact;
    bool enter;
};

struct PhysicsWorld::Bullet {
    struct Dispatcher : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* config, PhysicsWorld& w)
            : btCollisionDispatcher(config), world(w) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            switch (world.PairOf(a, b)) {
                case Pair::None:
                    return false;
                // Overlaps begin also with sleeping bodies (a trigger switched on among
                // resting blocks must see them).
                case Pair::Trigger:
                    return true;
                case Pair::Solid:
                    return btCollisionDispatcher::needsCollision(a, b);
            }
            return false;
        }
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
            const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            // Two solid objects of which neither is dynamic, or both asleep, never meet:
            // needsCollision would say so after walking both hierarchies (pushable blocks
            // stand kinematic in stacks all race).
            if (a.hasContactResponse() && b.hasContactResponse()) {
                const bool noneMoves =
                    a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject();
                if (noneMoves || (!a.isActive() && !b.isActive())) return;
            } else if (pair.m_algorithm &&
                       static_cast<Dispatcher&>(dispatcher).world.Unmoved(a, b)) {
                // Bullet tests every trigger pair every step, also when neither side has moved
                // for steps; then the pair's contacts from its last tests still hold as they are.
                return;
            }
            defaultNearCallback(pair, dispatcher, info);
        }
        PhysicsWorld& world;
    };
    // Keeps pairs that can never matter (two static colliders, parts of one body) out of
    // the pair cache for good; everything else is decided per step by the dispatcher.
    struct BroadphaseFilter : btOverlapFilterCallback {
        explicit BroadphaseFilter(PhysicsWorld& w) : world(w) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const RigidBody* a = world.OwnerBody(p0->m_clientObject);
            const RigidBody* b = world.OwnerBody(p1->m_clientObject);
            return (a || b) && a != b;
        }
        PhysicsWorld& world;
    };

    explicit Bullet(PhysicsWorld& w)
        : config(ContactPools()),
          dispatcher(&config, w),
          filter(w),
          world(&dispatcher, &broadphase, &solver, &config) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.setNearCallback(Dispatcher::NearCallback);
        // Static colliders are refreshed by hand when they move.
        world.setForceUpdateAllAabbs(false);
        // Moved proxies find their new pairs in the step's one pass, not one by one.
        broadphase.m_deferedcollide = true;
    }

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BroadphaseFilter filter;
    btDiscreteDynamicsWorld world;
};

PhysicsWorld::PhysicsWorld() {
    BulletHeap::Install();
    bullet_ = std::make_unique<Bullet>(*this);
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), Physics::kAllLayers);
    bullet_->world.setGravity(ToBt(gravity_));
    if (liveWorld) LogWarning("a second physics world was created; the newest one is live");
    liveWorld = this;
    gCompoundChildShapePairCallback = ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = ChildShapesCollide;
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave with their scenes first; drop whatever is left.
    while (!joints_.empty()) Unregister(*joints_.back());
    while (!colliders_.empty()) Unregister(*colliders_.back());
    while (!bodies_.empty()) Unregister(*bodies_.back());
    if (liveWorld == this) {
        liveWorld = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

// ---- settings

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(ToBt(gravity));
    for (RigidBody* body : bodies_) body->ApplySettings();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) {
        LogWarning("IgnoreLayerCollision: layers " + std::to_string(a) + " and " +
                   std::to_string(b) + " must be within 0-31");
        return;
    }
    if (ignore) {
        layerMasks_[a] &= ~Physics::LayerBit(b);
        layerMasks_[b] &= ~Physics::LayerBit(a);
    } else {
        layerMasks_[a] |= Physics::LayerBit(b);
        layerMasks_[b] |= Physics::LayerBit(a);
    }
    // Pairs the old rules kept apart may hold contacts from long ago.
    rulesChangedStep_ = step_;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) return false;
    return (layerMasks_[a] & Physics::LayerBit(b)) == 0;
}

bool PhysicsWorld::LayersCollide(uint32_t layersA, uint32_t layersB) const {
    for (uint32_t rest = layersA; rest; rest &= rest - 1)
        if (layerMasks_[std::countr_zero(rest)] & layersB) return true;
    return false;
}

// ---- registration

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world_) return;
    collider.world_ = this;
    collider.serial_ = nextSerial_++;
    colliders_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world_ != this) return;
    Detach(collider);
    Forget(collider);
    std::erase(colliders_, &collider);
    collider.world_ = nullptr;
}

void PhysicsWorld::Register(RigidBody& body) {
    if (body.world_) return;
    body.world_ = this;
    body.serial_ = nextSerial_++;
    body.childrenDirty_ = true;
    bodies_.push_back(&body);
    bodyIndexDirty_ = true;
}

void PhysicsWorld::Unregister(RigidBody& body) {
    if (body.world_ != this) return;
    RemoveBody(body);
    // Its colliders find their new place (static, or an outer body) at the next sync.
    for (Collider* c : colliders_)
        if (c->body_ == &body) Detach(*c);
    std::erase(bodies_, &body);
    bodyIndexDirty_ = true;
    body.world_ = nullptr;
}

void PhysicsWorld::Register(CharacterJoint& joint) {
    if (joint.world_) return;
    joint.world_ = this;
    joint.rebuild_ = true;
    joints_.push_back(&joint);
}

void PhysicsWorld::Unregister(CharacterJoint& joint) {
    if (joint.world_ != this) return;
    RemoveJoint(joint);
    std::erase(joints_, &joint);
    joint.world_ = nullptr;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.inWorld_) return;
    Transform& t = body.transform();
    const WorldPose world(t);
    const btTransform pose = body.NativePose(world.position, world.rotation);
    btRigidBody& native = *body.native_;
    native.setWorldTransform(pose);
    native.setInterpolationWorldTransform(pose);
    body.motion_->setWorldTransform(pose);
    native.setUserPointer(&body);
    native.setUserIndex(kBodyObject);
    body.ApplySettings();
    bullet_->world.addRigidBody(&native, btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    body.inWorld_ = true;
    body.movedStep_ = step_;
    body.targetTaken_ = false;
    body.placedLayer_ = body.gameObject().layer();
    body.writtenLocalPosition_ = t.localPosition();
    body.writtenLocalRotation_ = t.localRotation();
    // Moves asked for before the body joined.
    SyncBody(body);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    if (!body.inWorld_) return;
    // Bullet must not keep a constraint on a body it no longer has.
    for (CharacterJoint* j : joints_)
        if (j->jointedBody_ == &body || j->jointedConnected_ == &body) RemoveJoint(*j);
    WakeTouching(body.native_.get());
    bullet_->world.removeRigidBody(body.native_.get());
    body.inWorld_ = false;
}

void PhysicsWorld::WakeTouching(const void* object) {
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() == object || m->getBody1() == object) {
            // Static and kinematic objects stay as they are.
            m->getBody0()->activate();
            m->getBody1()->activate();
        }
    }
}

// ---- lookups

RigidBody* PhysicsWorld::OwnerBody(const void* object) const {
    const auto* o = static_cast<const btCollisionObject*>(object);
    if (o->getUserIndex() == kBodyObject) return static_cast<RigidBody*>(o->getUserPointer());
    return static_cast<Collider*>(o->getUserPointer())->body_;
}

bool PhysicsWorld::Unmoved(const btCollisionObject& a, const btCollisionObject& b) const {
    // A step's contacts are found before its bodies move, so the first test after the last
    // move may still be on the older pose; the one after it surely is not.
    auto settled = [&](uint64_t since) { return since + kStepsToSettle <= step_; };
    auto still = [&](const btCollisionObject& o) {
        if (o.getUserIndex() == kBodyObject) {
            // An awake dynamic body moves in the step itself, unseen by Sync.
            const auto* body = static_cast<const RigidBody*>(o.getUserPointer());
            return (body->isKinematic_ || !o.isActive()) && settled(body->movedStep_);
        }
        return settled(static_cast<const Collider*>(o.getUserPointer())->movedStep_);
    };
    return settled(rulesChangedStep_) && still(a) && still(b);
}

Collider* PhysicsWorld::ColliderOf(const void* object, int childIndex) const {
    const auto* o = static_cast<const btCollisionObject*>(object);
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    const auto* body = static_cast<const RigidBody*>(o->getUserPointer());
    if (childIndex < 0 && body->children_.size() == 1) childIndex = 0;  // a lone direct shape
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children_.size())) return nullptr;
    return body->children_[static_cast<size_t>(childIndex)];
}

PhysicsWorld::Pair PhysicsWorld::PairOf(const void* objectA, const void* objectB) const {
    struct Side {
        uint32_t layers;
        const RigidBody* body;
        bool trigger;
    };
    auto side = [](const void* object) {
        const auto* o = static_cast<const btCollisionObject*>(object);
        if (o->getUserIndex() == kBodyObject) {
            const auto* b = static_cast<const RigidBody*>(o->getUserPointer());
            return Side{b->layerBits_, b, false};
        }
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return Side{Physics::LayerBit(c->placedLayer_), c->body_, c->isTrigger_};
    };
    const Side a = side(objectA);
    const Side b = side(objectB);
    if (!a.body && !b.body) return Pair::None;
    if (a.body == b.body) return Pair::None;
    // A body never meets one it carries or rides on (a vehicle and its rider's path body):
    // they would push each other away without end.
    if (a.body && b.body &&
        (a.body->transform().IsChildOf(b.body->transform()) ||
         b.body->transform().IsChildOf(a.body->transform())))
        return Pair::None;
    if (!LayersCollide(a.layers, b.layers)) return Pair::None;
    // A trigger meets anything that moves; solid shapes meet when one of them is dynamic.
    if (a.trigger || b.trigger) return Pair::Trigger;
    const bool dynamic = (a.body && !a.body->isKinematic_) || (b.body && !b.body->isKinematic_);
    return dynamic ? Pair::Solid : Pair::None;
}

RigidBody* PhysicsWorld::BodyOf(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        const GameObject* object = &t->gameObject();
        auto it = std::lower_bound(
            bodyIndex_.begin(), bodyIndex_.end(), object,
            [](const std::pair<const GameObject*, RigidBody*>& e, const GameObject* o) {
                return std::less<const GameObject*>()(e.first, o);
            });
        if (it != bodyIndex_.end() && it->first == object) return it->second;
    }
    return nullptr;
}

// ---- keeping Bullet in step with the scene

void PhysicsWorld::Detach(Collider& collider) {
    if (collider.objectInWorld_) {
        WakeTouching(collider.object_.get());
        bullet_->world.removeCollisionObject(collider.object_.get());
        collider.objectInWorld_ = false;
    }
    RigidBody* body = collider.body_;
    collider.body_ = nullptr;
    if (collider.childIndex_ >= 0) {
        collider.childIndex_ = -1;
        std::erase(body->children_, &collider);
        // The compound must let go of the shape now: the collider may be on its way out.
        RebuildCompound(*body);
    }
}

void PhysicsWorld::Place(Collider& collider, RigidBody* body, int layer, WorldPose pose) {
    // A collider back at another scale (a wreck put away shrunk to nothing) refits its shape.
    if (collider.rebuild_ || !collider.shape_ ||
        (pose.scale != collider.shapeScale_ &&
         !collider.ResizeShape(*collider.shape_, pose.scale))) {
        collider.shape_ = collider.CreateShape(pose.scale);
        collider.shape_->setUserPointer(&collider);
        collider.rebuild_ = false;
    }
    collider.shapeScale_ = pose.scale;
    collider.body_ = body;
    collider.placedLayer_ = layer;
    const bool compoundChild = body && !collider.isTrigger_;
    if (compoundChild) pose.ToBodyFrame(collider, *body);
    collider.placedPosition_ = pose.position;
    collider.placedRotation_ = pose.rotation;
    if (compoundChild) {
        collider.childIndex_ = static_cast<int>(body->children_.size());
        body->children_.push_back(&collider);
        body->childrenDirty_ = true;
        return;
    }
    if (!collider.object_) collider.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.object_;
    object.setCollisionShape(collider.shape_.get());
    object.setUserPointer(&collider);
    object.setUserIndex(kColliderObject);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setWorldTransform(ToBt(collider.placedPosition_, collider.placedRotation_));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    bullet_->world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
    // Static shapes sleep, so resting bodies next to them are not tested every step.
    object.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    collider.objectInWorld_ = true;
    collider.movedStep_ = step_;
}

void PhysicsWorld::SyncCollider(Collider& collider) {
    const int layer = collider.gameObject().layer();
    const uint64_t poseVersion = collider.transform().poseVersion();
    const bool placed = collider.childIndex_ >= 0 || collider.objectInWorld_;
    // Neither it nor anything above it moved, and its body is the one it had.
    if (placed && !collider.rebuild_ && layer == collider.placedLayer_ &&
        poseVersion == collider.placedPoseVersion_ &&
        bodiesVersion_ == collider.placedBodiesVersion_ &&
        collider.center_ == collider.placedCenter_)
        return;
    collider.placedPoseVersion_ = poseVersion;
    collider.placedBodiesVersion_ = bodiesVersion_;
    collider.placedCenter_ = collider.center_;
    RigidBody* body = collider.joinsBodies() ? BodyOf(collider) : nullptr;
    // A body's colliders are placed in its frame: their world poses, new whenever the body
    // moves, are not needed.
    WorldPose world = body && !collider.isTrigger_
                          ? WorldPose::ScaleOf(collider.transform())
                          : WorldPose(collider.transform(), collider.center_);
    const bool changed = body != collider.body_ || layer != collider.placedLayer_;
    if (!placed || changed || collider.rebuild_ ||
        (world.scale != collider.shapeScale_ && !Resize(collider, world.scale))) {
        Detach(collider);
        Place(collider, body, layer, world);
        return;
    }
    if (collider.childIndex_ >= 0) world.ToBodyFrame(collider, *body);
    if (world.position == collider.placedPosition_ && world.rotation == collider.placedRotation_)
        return;
    collider.placedPosition_ = world.position;
    collider.placedRotation_ = world.rotation;
    if (collider.childIndex_ >= 0) {
        if (body->native_->getCollisionShape() == body->compound_.get()) {
            body->compound_->updateChildTransform(
                collider.childIndex_, ToBt(world.position - body->centerOfMass_, world.rotation),
                false);
            body->childMoved_ = true;
        } else {
            body->childrenDirty_ = true;  // no longer centred: back to a compound
        }
    } else {
        collider.object_->setWorldTransform(ToBt(world.position, world.rotation));
        collider.movedStep_ = step_;
        if (!body) bullet_->world.updateSingleAabb(collider.object_.get());
    }
}

bool PhysicsWorld::Resize(Collider& collider, const glm::vec3& scale) {
    if (!collider.shape_ || !collider.ResizeShape(*collider.shape_, scale)) return false;
    collider.shapeScale_ = scale;
    if (collider.childIndex_ >= 0) {
        collider.body_->childrenDirty_ = true;  // centre of mass, inertia and bounds anew
    } else {
        WakeTouching(collider.object_.get());
        bullet_->world.updateSingleAabb(collider.object_.get());
        collider.movedStep_ = step_;
    }
    return true;
}

void PhysicsWorld::RebuildCompound(RigidBody& body) {
    btCompoundShape& compound = *body.compound_;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // The centre of mass: the shapes' centres weighted by the size of their boxes.
    glm::vec3 weighted(0.f);
    float total = 0.f;
    for (const Collider* c : body.children_) {
        btVector3 low, high;
        c->shape_->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        const float volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
        weighted += c->placedPosition_ * volume;
        total += volume;
    }
    const glm::vec3 center = total > 0.f ? weighted / total : glm::vec3(0.f);
    if (body.inWorld_ && center != body.centerOfMass_) {
        // Same object pose, new point Bullet holds it by.
        glm::vec3 p;
        glm::quat r;
        body.ObjectPose(p, r);
        body.centerOfMass_ = center;
        const btTransform pose = body.NativePose(p, r);
        body.native_->setWorldTransform(pose);
        body.native_->setInterpolationWorldTransform(pose);
        body.motion_->setWorldTransform(pose);
    }
    body.centerOfMass_ = center;
    body.layerBits_ = body.children_.empty() ? Physics::LayerBit(body.gameObject().layer()) : 0;
    for (size_t i = 0; i < body.children_.size(); ++i) {
        Collider* c = body.children_[i];
        c->childIndex_ = static_cast<int>(i);
        compound.addChildShape(ToBt(c->placedPosition_ - center, c->placedRotation_),
                               c->shape_.get());
        body.layerBits_ |= Physics::LayerBit(c->placedLayer_);
    }
    // One unturned shape is used as it is (it sits at the centre of mass): Bullet's
    // shape-to-shape tests beat compound ones.
    const Collider* only = body.children_.size() == 1 ? body.children_[0] : nullptr;
    const bool direct = only && only->placedRotation_ == glm::quat(1.f, 0.f, 0.f, 0.f);
    body.native_->setCollisionShape(direct ? only->shape_.get() : body.compound_.get());
    body.childrenDirty_ = false;
    body.childMoved_ = false;
    body.movedStep_ = step_;
    body.targetTaken_ = false;  // its pose in Bullet is held by another point
    body.ApplySettings();
    // Contact points name compound children by index, which just changed.
    if (body.inWorld_) RenewContacts(body);
}

void PhysicsWorld::RenewContacts(RigidBody& body) {
    bullet_->world.getPairCache()->cleanProxyFromPairs(body.native_->getBroadphaseHandle(),
                                                       &bullet_->dispatcher);
    bullet_->world.updateSingleAabb(body.native_.get());
}

void PhysicsWorld::SyncBody(RigidBody& body) {
    Transform& t = body.transform();
    btRigidBody& native = *body.native_;
    if (body.gameObject().layer() != body.placedLayer_) {
        body.placedLayer_ = body.gameObject().layer();
        body.childrenDirty_ = true;
    }
    if (body.isKinematic_) {
        const uint64_t poseVersion = t.poseVersion();
        const bool moveAsked = body.hasMovePosition_ || body.hasMoveRotation_;
        // Its target stands while nothing above it has moved and no move is asked for.
        if (moveAsked || !body.targetTaken_ || poseVersion != body.targetPoseVersion_) {
            // Bullet derives the kinematic velocity from the motion state's new pose.
            const WorldPose world(t);
            const btTransform pose =
                body.NativePose(body.hasMovePosition_ ? body.movePosition_ : world.position,
                                body.hasMoveRotation_ ? body.moveRotation_ : world.rotation);
            btTransform& target = body.motion_->m_graphicsWorldTrans;
            // A kinematic body left alone falls asleep (and costs nothing); moving wakes it.
            if (!(pose == target) || !(pose == native.getWorldTransform())) {
                native.activate(true);
                body.movedStep_ = step_;
            }
            target = pose;
            body.targetPoseVersion_ = poseVersion;
            body.targetTaken_ = !moveAsked;
        }
    } else if (body.hasMovePosition_ || body.hasMoveRotation_ ||
               t.localPosition() != body.writtenLocalPosition_ ||
               t.localRotation() != body.writtenLocalRotation_) {
        glm::vec3 p;
        glm::quat r;
        if (body.hasMovePosition_ || body.hasMoveRotation_) {
            body.ObjectPose(p, r);
            if (body.hasMovePosition_) p = body.movePosition_;
            if (body.hasMoveRotation_) r = body.moveRotation_;
        } else {
            const WorldPose world(t);
            p = world.position;
            r = world.rotation;
        }
        const btTransform pose = body.NativePose(p, r);
        native.setWorldTransform(pose);
        native.setInterpolationWorldTransform(pose);
        body.motion_->setWorldTransform(pose);
        native.activate(true);
        body.hasMovePosition_ = body.hasMoveRotation_ = false;
    }
    body.velocityBeforeStep_ = ToGlm(native.getLinearVelocity());
    if (!body.isKinematic_ && native.isActive()) body.movedStep_ = step_;
}

void PhysicsWorld::Sync() {
    if (bodyIndexDirty_) {
        // Poses are written back parents first, so a child's local pose is taken against
        // its parent's new one.
        auto depth = [](const RigidBody* b) {
            int d = 0;
            for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++d;
            return d;
        };
        // A stable insertion sort: the list is nearly in order already, and std::stable_sort
        // would take a buffer from the heap each time a body comes or goes.
        for (size_t i = 1; i < bodies_.size(); ++i) {
            RigidBody* body = bodies_[i];
            const int d = depth(body);
            size_t j = i;
            for (; j > 0 && depth(bodies_[j - 1]) > d; --j) bodies_[j] = bodies_[j - 1];
            bodies_[j] = body;
        }
        bodyIndex_.clear();
        for (RigidBody* b : bodies_) bodyIndex_.emplace_back(&b->gameObject(), b);
        std::sort(bodyIndex_.begin(), bodyIndex_.end(), [](const auto& x, const auto& y) {
            return std::less<const GameObject*>()(x.first, y.first);
        });
        bodyIndexDirty_ = false;
        ++bodiesVersion_;
    }
    for (RigidBody* body : bodies_)
        if (body->inWorld_) SyncBody(*body);
    for (Collider* collider : colliders_) SyncCollider(*collider);
    for (RigidBody* body : bodies_) {
        if (body->childrenDirty_) {
            RebuildCompound(*body);
        } else if (body->childMoved_) {
            body->compound_->recalculateLocalAabb();
            body->childMoved_ = false;
            body->movedStep_ = step_;
            if (body->inWorld_) {
                // Bullet keeps a child's contact points where they were when it moves on its
                // body; they would hold it inside what it has left.
                RenewContacts(*body);
                body->native_->activate();
            }
        }
        if (!body->inWorld_) AddBody(*body);
    }
    for (CharacterJoint* joint : joints_) SyncJoint(*joint);
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    if (!joint.native_) return;
    bullet_->world.removeConstraint(joint.native_.get());
    joint.native_.reset();
    joint.jointedBody_ = joint.jointedConnected_ = nullptr;
}

void PhysicsWorld::SyncJoint(CharacterJoint& joint) {
    // A built joint stands until it is changed or tied to another body; a body it holds takes
    // it down on leaving (RemoveBody).
    if (joint.native_ && !joint.rebuild_ && joint.connected_.get() == joint.jointedConnected_)
        return;
    RigidBody* body = joint.GetComponent<RigidBody>();
    if (body && body->world_ != this) body = nullptr;
    RigidBody* other = joint.connected_.get();
    const bool ready =
        body && body->inWorld_ && (!other || (other->world_ == this && other->inWorld_));
    if (joint.native_ && (!ready || joint.rebuild_ || body != joint.jointedBody_ ||
                          other != joint.jointedConnected_))
        RemoveJoint(joint);
    if (!ready || joint.native_) return;
    const Transform& t = body->transform();
    const glm::vec3 axis =
        glm::length(joint.axis_) > 1e-6f ? glm::normalize(joint.axis_) : glm::vec3(1, 0, 0);
    // Bullet twists about the frame's X axis.
    const btTransform pivot = ToBt(t.TransformPoint(joint.anchor_),
                                   t.rotation() * glm::rotation(glm::vec3(1, 0, 0), axis));
    const btTransform inBody = body->native_->getWorldTransform().inverse() * pivot;
    if (other) {
        const btTransform inOther = other->native_->getWorldTransform().inverse() * pivot;
        joint.native_ = std::make_unique<btConeTwistConstraint>(*body->native_, *other->native_,
                                                                inBody, inOther);
    } else {
        joint.native_ = std::make_unique<btConeTwistConstraint>(*body->native_, inBody);
    }
    const float swing = glm::radians(joint.swingLimit_);
    joint.native_->setLimit(swing, swing, glm::radians(joint.twistLimit_));
    bullet_->world.addConstraint(joint.native_.get(), true);
    joint.jointedBody_ = body;
    joint.jointedConnected_ = other;
    joint.rebuild_ = false;
}

// ---- the step

void PhysicsWorld::FixedStep(float dt) {
    Sync();
    bullet_->world.stepSimulation(dt, 0);
    ++step_;
    for (RigidBody* body : bodies_) WriteBack(*body);
    CollectContacts();
    Notify();
}

void PhysicsWorld::WriteBack(RigidBody& body) {
    Transform& t = body.transform();
    btRigidBody& native = *body.native_;
    if (body.isKinematic_) {
        if (body.hasMovePosition_) t.SetPosition(body.movePosition_);
        if (body.hasMoveRotation_) t.SetRotation(body.moveRotation_);
        body.hasMovePosition_ = body.hasMoveRotation_ = false;
        return;
    }
    // A sleeping body at the root cannot have drifted from its transform.
    if (!native.isActive() && !t.parent()) return;
    const btVector3 w = native.getAngularVelocity();
    if (w.length() > body.maxAngularVelocity_)
        native.setAngularVelocity(w * (body.maxAngularVelocity_ / w.length()));
    glm::vec3 p;
    glm::quat r;
    body.ObjectPose(p, r);
    t.SetPositionAndRotation(p, r);
    body.writtenLocalPosition_ = t.localPosition();
    body.writtenLocalRotation_ = t.localRotation();
}

void PhysicsWorld::CollectContacts() {
    contacts_.clear();
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0 || PairOf(m->getBody0(), m->getBody1()) == Pair::None) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* a = ColliderOf(m->getBody0(), first.m_index0);
        Collider* b = ColliderOf(m->getBody1(), first.m_index1);
        if (!a || !b ||
            !LayersCollide(Physics::LayerBit(a->placedLayer_), Physics::LayerBit(b->placedLayer_)))
            continue;
        int deepest = 0;
        float impulse = 0.f;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            impulse += pt.getAppliedImpulse();
            if (pt.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
        }
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        Contact c{a->serial_,
                  b->serial_,
                  a,
                  b,
                  a->isTrigger_ || b->isTrigger_,
                  ToGlm(pt.getPositionWorldOnB()),
                  ToGlm(pt.m_normalWorldOnB),
                  impulse};
        if (c.serialA > c.serialB) {
            std::swap(c.serialA, c.serialB);
            std::swap(c.a, c.b);
            c.normal = -c.normal;
        }
        if (pt.getDistance() > kTouchDistance &&
            !std::binary_search(previousContacts_.begin(), previousContacts_.end(), c))
            continue;
        contacts_.push_back(c);
    }
    std::sort(contacts_.begin(), contacts_.end());
    contacts_.erase(std::unique(contacts_.begin(), contacts_.end(),
                                [](const Contact& x, const Contact& y) { return x.SameKey(y); }),
                    contacts_.end());

    notices_.clear();
    auto now = contacts_.begin();
    auto before = previousContacts_.begin();
    while (now != contacts_.end() || before != previousContacts_.end()) {
        if (before == previousContacts_.end() || (now != contacts_.end() && *now < *before)) {
            notices_.push_back({*now++, true});
        } else if (now == contacts_.end() || *before < *now) {
            if (!before->missedStep) {
                carried_.push_back(*before);
                carried_.back().missedStep = true;
            } else if (before->trigger) {
                notices_.push_back({*before, false});
            }
            ++before;
        } else {
            ++now;
            ++before;
        }
    }
    if (!carried_.empty()) {
        contacts_.insert(contacts_.end(), carried_.begin(), carried_.end());
        carried_.clear();
        std::sort(contacts_.begin(), contacts_.end());
    }
    std::swap(contacts_, previousContacts_);
}

void PhysicsWorld::Notify() {
    auto velocityOf = [](const Collider* c) {
        RigidBody* body = c->attachedRigidbody();
        return body ? body->velocityBeforeStep_ : glm::vec3(0.f);
    };
    for (size_t i = 0; i < notices_.size(); ++i) {
        // Re-read the notice after each callback: one may have taken a collider away.
        auto live = [this, i] { return notices_[i].contact.a && notices_[i].contact.b; };
        if (!live()) continue;
        const Notice n = notices_[i];
        Collider& a = *n.contact.a;
        Collider& b = *n.contact.b;
        if (n.contact.trigger) {
            auto tell = [&](Collider& self, Collider& other) {
                ForEachReceiverOf(self, [&](Behaviour& r) {
                    if (!live()) return;
                    if (n.enter)
                        r.OnTriggerEnter(other);
                    else
                        r.OnTriggerExit(other);
                });
            };
            tell(a, b);
            tell(b, a);
            continue;
        }
        const glm::vec3 relative = velocityOf(&b) - velocityOf(&a);
        Collision toA(b, n.contact.point, n.contact.normal, relative, n.contact.impulse);
        Collision toB(a, n.contact.point, -n.contact.normal, -relative, n.contact.impulse);
        ForEachReceiverOf(a, [&](Behaviour& r) {
            if (live()) r.OnCollisionEnter(toA);
        });
        ForEachReceiverOf(b, [&](Behaviour& r) {
            if (live()) r.OnCollisionEnter(toB);
        });
    }
    notices_.clear();
}

void PhysicsWorld::Forget(const Collider& collider) {
    auto involves = [&](const Contact& c) { return c.a == &collider || c.b == &collider; };
    std::erase_if(previousContacts_, involves);
    for (Notice& n : notices_)
        if (involves(n.contact)) n.contact.a = n.contact.b = nullptr;
}

// ---- queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit) {
    const float length = glm::length(direction);
    if (!(length > 1e-9f) || !(maxDistance > 0.f)) return false;
    Sync();
    bullet_->world.updateAabbs();
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * reach);

    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        Nearest(const btVector3& f, const btVector3& t, const PhysicsWorld& w, uint32_t m)
            : ClosestRayResultCallback(f, t), world(w), mask(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kBodyObject)
                return (static_cast<const RigidBody*>(o->getUserPointer())->layerBits_ & mask) != 0;
            return Accepts(static_cast<const Collider*>(o->getUserPointer()));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world.ColliderOf(r.m_collisionObject, child);
            if (!Accepts(c)) return m_closestHitFraction;
            collider = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
        bool Accepts(const Collider* c) const {
            return c && (Physics::LayerBit(c->placedLayer_) & mask) &&
                   (!c->isTrigger_ || world.queriesHitTriggers);
        }
        const PhysicsWorld& world;
        uint32_t mask;
        Collider* collider = nullptr;
    } nearest(from, to, *this, layerMask);

    bullet_->world.rayTest(from, to, nearest);
    if (!nearest.hasHit() || !nearest.collider) return false;
    hit.point = ToGlm(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(nearest.m_hitNormalWorld));
    hit.distance = nearest.m_closestHitFraction * reach;
    hit.collider = nearest.collider;
    hit.rigidbody = nearest.collider->attachedRigidbody();
    return true;
}

}  // namespace eng
