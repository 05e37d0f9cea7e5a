/*
 * Derives a rectangle from anchors, pivot and size delta against the parent's rectangle, computed
 * anew at each request. The Transform's local position is what is stored; the anchored position is
 * worked out from it. A parent's change therefore doesn't move its children by itself: each one
 * remembers its last anchor reference, and the setters call ResyncChildren to shift the subtree by
 * the difference. New code that changes a layout field must do the same.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {
RectTransform* RectOf(const Transform* t) {
    return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    auto* added = object.AddComponent<RectTransform>();
    // Records the starting reference at once; without it the first Resync would have nothing to
    // compare with and would not move the object.
    added->Remember();
    return *added;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = RectOf(transform().parent());
    return parent ? parent->rect() : Rect{};
}

// The point, in the parent's local units, that the anchored position is measured from. With a
// parent spanning -200 to 200, anchors 0.25 and 0.75 and pivot 0, lo is -100, hi is 100 and the
// result is -100.
glm::vec2 RectTransform::AnchorReference() const {
    const Rect p = ParentRect();
    const glm::vec2 lo = p.min + p.size * anchorMin_;
    const glm::vec2 hi = p.min + p.size * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    const glm::vec2 p = AnchorReference() + v;
    transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
    Remember();
}

void RectTransform::Remember() {
    rememberedReference_ = AnchorReference();
    rememberedParent_ = transform().parent();
    remembered_ = true;
}

void RectTransform::Resync() {
    // After a change of parent the two references belong to different rectangles, so the position
    // is kept and only the new reference recorded. Otherwise the child follows its anchor: if a
    // centred parent grows from 400 to 600, a child anchored at 1 moves by 300 - 200 = 100.
    if (remembered_ && rememberedParent_ == transform().parent()) {
        const glm::vec2 shift = AnchorReference() - rememberedReference_;
        if (shift != glm::vec2{0.f}) {
            const glm::vec3 p = transform().localPosition();
            transform().SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
        }
    }
    Remember();
    // Goes down even when nothing shifted, because a stretched child may have changed size while
    // its reference stayed put.
    ResyncChildren();
}

void RectTransform::ResyncChildren() {
    for (const Transform* child : transform().children())
        if (RectTransform* r = RectOf(child)) r->Resync();
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Unchanged anchors leave the layout as it is: no subtree re-laid out for nothing.
    if (min == anchorMin_ && max == anchorMax_) return;
    // Read while the old anchors still apply; afterwards the same local position would give a
    // different offset.
    const glm::vec2 kept = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(kept);
    ResyncChildren();
}

void RectTransform::SetPivot(glm::vec2 v) {
    const glm::vec2 kept = anchoredPosition();
    pivot_ = v;
    SetAnchoredPosition(kept);
    // The pivot is the origin of this rectangle's local space, so moving it shifts rect() under
    // the children even at the same size.
    ResyncChildren();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    // This object's own position stays, as its reference doesn't depend on its size; it grows
    // around its pivot.
    ResyncChildren();
}

void RectTransform::Place(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                          glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    // Needs the new anchors and pivot in place, since AnchorReference reads them.
    SetAnchoredPosition(anchoredPosition);
    ResyncChildren();
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    // With pivot p the pivot sits at insetMin blended toward -insetMax.
    const glm::vec2 position = insetMin * (1.f - pivot_) - insetMax * pivot_;
    // Insets of 10 and 30 in a 400 wide parent with pivot 0.5 give position 5 - 15 = -10 and size
    // delta -40: 360 wide, from -190 to 170.
    Place({0.f, 0.f}, {1.f, 1.f}, pivot_, position, -(insetMin + insetMax));
}

glm::vec2 RectTransform::size() const {
    // A rectangle holding a canvas takes the canvas's size and ignores its anchors, which ends the
    // walk up the parents.
    if (canvas_) return canvas_->size();
    return ParentRect().size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::SetSize(glm::vec2 size) {
    SetSizeDelta(size - ParentRect().size * (anchorMax_ - anchorMin_));
}

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    return {-pivot_ * s, s};
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    // Doesn't stop at the first match, so the outermost canvas wins.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const RectTransform* r = RectOf(t); r && r->canvas_) root = r->canvas_;
    return root;
}

// A turn of 60 degrees about y makes r[0][0] 0.5, so the object is drawn at half its width.
glm::mat3 RectTransform::LocalMatrix(const Transform& t) {
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const glm::vec3 s = t.localScale();
    const glm::vec3 p = t.localPosition();
    // Orthographic view of the rotated axes: drop their depth.
    return glm::mat3(glm::vec3(r[0][0] * s.x, r[0][1] * s.x, 0.f),
                     glm::vec3(r[1][0] * s.y, r[1][1] * s.y, 0.f), glm::vec3(p.x, p.y, 1.f));
}

glm::mat3 RectTransform::localToScreen() const {
    glm::mat3 m(1.f);
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // The canvas's root matrix stands in for that object's own local matrix and everything
        // above it.
        if (const RectTransform* r = RectOf(t); r && r->canvas_)
            return r->canvas_->rootMatrix() * m;
        m = LocalMatrix(*t) * m;
    }
    return m;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    const glm::mat3 m = localToScreen();
    // A zero scale or an edge-on turn flattens the rectangle; the matrix then has no inverse and
    // nothing is hit.
    if (glm::determinant(m) == 0.f) return false;
    const glm::vec3 local = glm::inverse(m) * glm::vec3(screen, 1.f);
    return rect().Contains(glm::vec2(local));
}

glm::vec2 RectTransform::screenCenter() const {
    // Uses the middle of the rectangle, not the pivot, so the result is right for off-centre
    // pivots too.
    return glm::vec2(localToScreen() * glm::vec3(rect().center(), 1.f));
}

}  // namespace eng
