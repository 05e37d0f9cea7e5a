#pragma once
// The world's physics system, on Bullet. Colliders and bodies register themselves with it
// (World::Current().GetOrCreateSystem<PhysicsWorld>()) while enabled and active.
//
// Each fixed step: bodies and colliders take up their transforms (kinematic and static
// poses, teleports, shape and hierarchy changes), Bullet steps once, dynamic poses go back
// to the transforms, then the trigger and collision notifications of that step go out.
// Nothing changes the Bullet world during the step itself; colliders and bodies that
// appear during the notifications join it at the next step (or the next ray cast).
//
// Pairs: a trigger meets any collider that has a body; two solid colliders meet when one
// belongs to a dynamic body; static colliders never meet each other, nor do the bodies of
// one hierarchy line. An overlap's end is reported one step after its last contact.
// A trigger pair whose two sides have not moved for a few steps (an awake dynamic body always
// moves) keeps the contacts of its last test without a new one.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/physics/Physics.h"

class btCollisionObject;

namespace eng {

class CharacterJoint;
class Collider;
class GameObject;
class RigidBody;

class PhysicsWorld : public System {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(uint32_t layersA, uint32_t layersB) const;
    bool queriesHitTriggers = true;
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, RaycastHit& hit);

    // Brings Bullet up to date with the scene without stepping (done before each step).
    void Sync();

  private:
    friend class CharacterJoint;
    friend class Collider;
    friend class RigidBody;
    struct Bullet;
    struct Contact;
    struct Notice;
    struct WorldPose;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    void Register(CharacterJoint& joint);
    void Unregister(CharacterJoint& joint);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    // Wakes what rests on an object about to leave, so it does not hang in the air.
    void WakeTouching(const void* object);

    // How two Bullet objects meet this step, if at all.
    enum class Pair { None, Trigger, Solid };
    Pair PairOf(const void* objectA, const void* objectB) const;
    Collider* ColliderOf(const void* object, int childIndex) const;
    // The body a Bullet object is or belongs to; null for a static collider.
    RigidBody* OwnerBody(const void* object) const;
    RigidBody* BodyOf(const Collider& collider) const;
    // Neither object has moved (an awake dynamic body counts as moving), nor have the layer
    // rules changed, for long enough that the pair's contacts are those of its present poses.
    bool Unmoved(const btCollisionObject& a, const btCollisionObject& b) const;
    void SyncCollider(Collider& collider);
    void Place(Collider& collider, RigidBody* body, int layer, WorldPose pose);
    void Detach(Collider& collider);
    // A placed collider's shape fitted to a new world scale where it stays (same proxy, same
    // place in its body); false when its kind of shape has to be made anew.
    bool Resize(Collider& collider, const glm::vec3& scale);
    void RebuildCompound(RigidBody& body);
    // Drops the body's contacts and refits its bounds, after its shape changed under it.
    void RenewContacts(RigidBody& body);
    void SyncBody(RigidBody& body);
    void SyncJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    void WriteBack(RigidBody& body);
    void CollectContacts();
    void Notify();
    void Forget(const Collider& collider);

    std::unique_ptr<Bullet> bullet_;
    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    uint32_t layerMasks_[Physics::kLayerCount];
    uint64_t nextSerial_ = 1;
    uint64_t step_ = 0;  // fixed steps done
    uint64_t rulesChangedStep_ = 0;
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;  // parents before their children
    std::vector<CharacterJoint*> joints_;
    // Registered bodies' objects, sorted, for the walk from a collider to its body.
    std::vector<std::pair<const GameObject*, RigidBody*>> bodyIndex_;
    bool bodyIndexDirty_ = false;
    uint64_t bodiesVersion_ = 0;  // grows whenever bodyIndex_ is rebuilt
    std::vector<Contact> contacts_;
    std::vector<Contact> previousContacts_;
    std::vector<Contact> carried_;
    std::vector<Notice> notices_;
};

}  // namespace eng
