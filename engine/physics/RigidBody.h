#pragma once
// A body moved by the physics step. Its shape is made of the colliders on its object and
// below it (down to the next body). A dynamic body writes its pose to its transform after
// every step, so its children ride along; a kinematic body follows its transform (also when
// a parent moves it) and pushes dynamic bodies without being pushed. A body never touches the
// bodies above or below it in the hierarchy.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsComponent.h"

class btCompoundShape;
class btRigidBody;
class btTransform;
struct btDefaultMotionState;

namespace eng {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // N, spread over the next step; mass matters
    Acceleration,    // m/s², spread over the next step; mass ignored
    Impulse,         // N·s, at once; mass matters
    VelocityChange,  // m/s, at once; mass ignored
};

// Axes the solver may not move or turn the body along (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class RigidBody : public PhysicsComponent {
  public:
    RigidBody();
    ~RigidBody() override;

    // Kilograms; kept above zero.
    float mass() const { return mass_; }
    void SetMass(float kg);
    // May be switched at any time, also from a trigger callback (an impulse right after
    // switching to dynamic takes effect). The body starts from rest either way.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear and angular damping per second (0: none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Radians per second the body never spins faster than.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // World metres per second and radians per second; setting wakes the body, frozen axes
    // stay at zero.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    // The pose the physics step works with (world space): the object's origin and rotation.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Where the body turns about and forces act: the middle of its colliders (weighted by
    // their size), from the object's origin along its axes, in metres.
    glm::vec3 centerOfMass() const { return centerOfMass_; }

    // World-space force or torque; kinematic bodies ignore both.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Moves the body in the next physics step: a kinematic body travels there (pushing what
    // is in the way), a dynamic one is placed there keeping its velocity. Constraints do not
    // apply. Call from FixedUpdate.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    bool IsSleeping() const;
    void WakeUp();
    // Forgets all motion (velocities, pending forces and moves, the time spent at rest), as a
    // newly made body has none: for an object taken out of a pool.
    void ResetMotion();

  private:
    friend class PhysicsWorld;
    void Join(PhysicsWorld& world) override;
    void Leave(PhysicsWorld& world) override;

    // Pushes mass, kinematic flag, gravity, damping and constraints into Bullet.
    void ApplySettings();
    // ApplySettings, re-entering the Bullet world when the body's kind changed.
    void SettingsChanged(bool kindChanged);
    // Bullet holds a body at its centre of mass; these convert from and to the object's pose.
    btTransform NativePose(const glm::vec3& position, const glm::quat& rotation) const;
    void ObjectPose(glm::vec3& position, glm::quat& rotation) const;

    float mass_ = 1.f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    std::unique_ptr<btDefaultMotionState> motion_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> native_;

    // Bookkeeping of the physics world.
    uint64_t serial_ = 0;
    bool inWorld_ = false;
    bool childrenDirty_ = true;
    bool childMoved_ = false;
    int placedLayer_ = -1;
    static constexpr size_t kChildrenRoom = 4;  // our bodies hold one shape or a few
    std::vector<Collider*> children_;           // compound children, by child index
    glm::vec3 centerOfMass_{0.f};
    uint32_t layerBits_ = 0;  // layers of its object and its compound children
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    glm::vec3 movePosition_{0.f};
    glm::quat moveRotation_{1.f, 0.f, 0.f, 0.f};
    // The local pose last written to the transform: anything else there is a teleport.
    glm::vec3 writtenLocalPosition_{0.f};
    glm::quat writtenLocalRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 velocityBeforeStep_{0.f};
    // A kinematic body's target in Bullet was taken from its transform at this pose version,
    // and stands for it while targetTaken_.
    uint64_t targetPoseVersion_ = 0;
    bool targetTaken_ = false;
    // The last step it moved, was placed or changed shape (a dynamic one: was awake).
    uint64_t movedStep_ = 0;
};

}  // namespace eng
