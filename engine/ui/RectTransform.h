#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle. Units are canvas
// units (the 1080 x 1920 reference), x right, y up.
//
// Position, rotation and scale stay on the object's Transform, so tweens and game code move
// widgets the usual way: localPosition is the pivot's offset from the parent's pivot, and
// localScale / localRotation turn and grow the widget around its pivot. The anchors, pivot and
// sizeDelta live here. anchoredPosition is the pivot's offset from the anchor reference point
// (the anchors' box blended by the pivot); it is kept when the parent's rectangle changes
// size, so a widget anchored to the top edge stays at the top when the screen grows.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class GridLayout;

struct Rect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
  public:
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    // The anchor, pivot and size setters keep anchoredPosition (the rectangle moves with them).
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    // Anchors, pivot, position and size in one call.
    void Place(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
               glm::vec2 anchoredPosition, glm::vec2 sizeDelta);
    // Fills the parent's rectangle inset by margins (left/bottom, right/top).
    void Stretch(glm::vec2 insetMin = glm::vec2{0.f}, glm::vec2 insetMax = glm::vec2{0.f});

    // Width and height: sizeDelta plus the stretch between the anchors.
    glm::vec2 size() const;
    // Sets sizeDelta so that size() becomes this with the anchors as they are.
    void SetSize(glm::vec2 size);
    // The rectangle in this object's local units; the pivot is at (0, 0).
    Rect rect() const;

    // The root canvas above (or on) this object, or null.
    Canvas* canvas() const;
    // From this rectangle's local units to screen pixels (y up), through the canvas scale.
    glm::mat3 localToScreen() const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // Centre of the rectangle in screen pixels: where a tap hits this widget.
    glm::vec2 screenCenter() const;

    // Scale the widget is drawn at on top of its localScale (a pressed button's look).
    float drawScale() const { return drawScale_; }
    void SetDrawScale(float scale) { drawScale_ = scale; }

    // From an object's local units into its parent's: translation, rotation and scale of
    // the Transform, flattened onto the canvas plane. Plain Transforms inside a canvas (no
    // RectTransform) move and scale their children the same way.
    static glm::mat3 LocalMatrix(const Transform& transform);
    // What the canvas pass needs without searching the object: its enabled graphics (in the
    // order they were enabled), its grid layout, and the canvas sitting on it.
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    GridLayout* grid() const { return grid_; }
    Canvas* ownCanvas() const { return canvas_; }

    // Moves the pivot so that anchoredPosition survives a change of the parent's rectangle;
    // the canvas calls it on the whole tree when the screen changes size.
    void Resync();

  private:
    friend class Canvas;
    friend class Graphic;
    friend class GridLayout;
    glm::vec2 AnchorReference() const;
    Rect ParentRect() const;
    void Remember();
    void ResyncChildren();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f};
    float drawScale_ = 1.f;
    Canvas* canvas_ = nullptr;  // set while a canvas sits on this object
    std::vector<Graphic*> graphics_;
    GridLayout* grid_ = nullptr;
    // The anchor reference and parent when the position was last set or synced.
    glm::vec2 rememberedReference_{0.f};
    const Transform* rememberedParent_ = nullptr;
    bool remembered_ = false;
};

}  // namespace eng
