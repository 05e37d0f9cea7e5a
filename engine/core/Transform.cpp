/*
 * Keeps local position, rotation and scale as the source of truth and caches the world pose
 * derived from them. Setters mark the transform and its subtree stale; world getters refresh on
 * demand, pulling in the parents first. World setters convert into the parent's space and store
 * local values. The parent pointer and the parent's child list must always agree, which SetParent
 * maintains.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"

namespace eng {

Transform& Component::transform() const { return gameObject_->transform(); }

namespace {
// Shared by every transform, so a version never repeats even across reparenting.
uint64_t lastPoseVersion = 0;
}  // namespace

void Transform::Invalidate() {
    // Safe to stop here because refreshing a transform refreshes its parent first, so nothing
    // below a stale transform can be fresh. Several changes between reads therefore walk the
    // subtree, and raise the version, only once.
    if (stale_) return;  // its subtree is stale already
    stale_ = true;
    inverseStale_ = true;
    poseVersion_ = ++lastPoseVersion;
    for (Transform* child : children_) child->Invalidate();
}

void Transform::Recompute() const {
    // Translate * rotate * scale, built directly: the same numbers without two 4x4 products.
    glm::mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.f);
    if (parent_) {
        // The parent's cached values are read directly below, so they must be current. This climbs
        // as far up as there are stale ancestors.
        parent_->Refresh();
        localToWorld_ = parent_->localToWorld_ * local;
        position_ = glm::vec3(parent_->localToWorld_ * glm::vec4(localPosition_, 1.f));
        rotation_ = parent_->rotation_ * localRotation_;
        // A plain per-axis product that ignores rotation. Under a parent scaled (2, 1, 1), a child
        // turned 90 degrees about Z still reports (2, 1, 1), though its own x axis now lies along
        // the unscaled y. The matrix holds the exact result.
        lossyScale_ = parent_->lossyScale_ * localScale_;
    } else {
        localToWorld_ = local;
        position_ = localPosition_;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Invalidate();
}

glm::vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = math::FromEuler(degrees);
    Invalidate();
}

glm::mat4 Transform::localToWorldMatrix() const {
    Refresh();
    return localToWorld_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    Refresh();
    // The inverse has its own flag, so it is computed only when asked for and then reused until
    // the pose changes.
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseStale_ = false;
    }
    return worldToLocal_;
}

glm::vec3 Transform::position() const {
    Refresh();
    return position_;
}

glm::quat Transform::rotation() const {
    Refresh();
    return rotation_;
}

glm::vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }

glm::vec3 Transform::lossyScale() const {
    Refresh();
    return lossyScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Invalidate();
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the parent's part is undone from the left: with the
    // parent at 90 degrees about Y and q at 120, the local rotation is 30.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Invalidate();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(math::FromEuler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}

// Applies rotation only, so length is kept and neither scale nor position matters, unlike
// TransformPoint.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        LogWarning("child index " + std::to_string(index) + " is out of range for '" +
                   gameObject().name() + "'");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // Roots have no sibling list here, so each of them reports 0.
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removed first, so index counts places among the remaining siblings: in A, B, C, moving A to
    // 2 gives B, C, A, and larger values clamp to the same end. The pose does not depend on
    // sibling order, so nothing is invalidated.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

// Walks up from this transform itself, so a transform counts as its own child. SetParent relies on
// that to refuse parenting to itself as well as to a descendant, either of which would make a
// cycle.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// With keepWorldPose the local values are recomputed to hold the object in place; without it they
// are kept and the object moves with its new parent. A null parent makes it a root and leaves its
// scene unchanged.
void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        LogWarning("'" + gameObject().name() + "' cannot become a child of its own descendant");
        return;
    }
    // Read before the parent changes, since afterwards these would be worked out against the new
    // one. Reading also refreshes this transform, so the Invalidate below reaches the whole
    // subtree.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::find(s.begin(), s.end(), this));
    }
    parent_ = parent;
    Invalidate();
    if (parent_) {
        parent_->children_.push_back(this);
        gameObject().MoveToScene(&parent_->gameObject().scene());
    }
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        // World scale 3 under parent scale 2 gives 1.5; an axis the parent scales to 0 gets 0
        // instead of a division by zero. No further Invalidate is needed, as SetRotation has just
        // left this transform stale and only the parent was refreshed since.
        localScale_ =
            glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.f, ps.y != 0 ? worldScale.y / ps.y : 0.f,
                      ps.z != 0 ? worldScale.z / ps.z : 0.f);
    }
    gameObject().RefreshActivity();
}

}  // namespace eng
