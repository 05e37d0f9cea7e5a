#pragma once
// Position, rotation and scale of a GameObject, relative to its parent. Left-handed, Y up,
// Z forward; Euler angles in degrees applied Z, then X, then Y.
//
// World values are cached: a change to a transform marks it and its subtree stale, and the
// next world query recomputes them from the parent's cache, with the same arithmetic as a
// walk up the chain would do (so results are the same to the bit). A stale transform's
// descendants are always stale too, which lets marking stop at the first stale one.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Transform : public Component {
  public:
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    // World scale, ignoring any skew from rotated non-uniform parents.
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    // Turns the forward axis toward a world point, keeping up near worldUp.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    Transform* parent() const { return parent_; }
    // Moves under a new parent (null: to the scene's root). With keepWorldPose the world
    // position, rotation and scale stay; otherwise the local values do.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // First direct child of that name, or null.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    const std::vector<Transform*>& children() const { return children_; }

    // Grows whenever the world pose of this transform may have changed (its own or an
    // ancestor's local values, or its parent): a cheap "did it move since I looked?".
    uint64_t poseVersion() const {
        Refresh();
        return poseVersion_;
    }

  private:
    friend class GameObject;
    friend class World;
    // Marks this transform and its subtree stale.
    void Invalidate();
    void Refresh() const {
        if (stale_) Recompute();
    }
    void Recompute() const;

    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
    mutable glm::mat4 localToWorld_{1.f};
    mutable glm::mat4 worldToLocal_{1.f};
    mutable glm::quat rotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 lossyScale_{1.f};
    mutable glm::vec3 position_{0.f};
    uint64_t poseVersion_ = 0;
};

}  // namespace eng
