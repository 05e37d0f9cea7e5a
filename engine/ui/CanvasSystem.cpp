/*
 * Turns the enabled canvases into one list of graphics with screen matrices, and uses it both to
 * find the widget under the pointer and to build the mesh. BeginFrame refreshes and sorts the
 * canvases, arranges grids and dispatches presses and releases; Render later builds the mesh and
 * draws it. Collect rewrites entries_ on each call, so a list is good only until the next HitTest
 * or BuildMesh. Canvases, labels and grids are held as plain pointers, which must be removed
 * before their objects go.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRenderer.h"

namespace eng {

namespace {
glm::mat3 ScaleAround(glm::vec2 centre, float s) {
    // Keeps the centre in place: with centre 100 and s 0.9 the offset is 10, so 100 maps to 100
    // and 200 to 190.
    return glm::mat3(glm::vec3(s, 0.f, 0.f), glm::vec3(0.f, s, 0.f),
                     glm::vec3(centre * (1.f - s), 1.f));
}

bool Contains(const Graphic& g, const glm::mat3& toScreen, glm::vec2 screen) {
    // A graphic scaled to zero has no inverse and cannot be hit.
    if (glm::determinant(toScreen) == 0.f) return false;
    const glm::vec3 local = glm::inverse(toScreen) * glm::vec3(screen, 1.f);
    return g.rectTransform().rect().Contains(glm::vec2(local));
}
}  // namespace

CanvasSystem::CanvasSystem() = default;
CanvasSystem::~CanvasSystem() = default;

Selectable* CanvasSystem::pressedWidget() const { return pressed_.get(); }

void CanvasSystem::Add(Canvas* canvas) {
    // A second Add is ignored, so a canvas is not drawn twice; Remove of one not listed does
    // nothing.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void CanvasSystem::Remove(Canvas* canvas) { std::erase(canvases_, canvas); }

void CanvasSystem::Add(WorldText* label) {
    if (std::find(labels_.begin(), labels_.end(), label) == labels_.end()) labels_.push_back(label);
}

void CanvasSystem::Remove(WorldText* label) { std::erase(labels_, label); }

void CanvasSystem::Add(GridLayout* grid) {
    if (std::find(grids_.begin(), grids_.end(), grid) == grids_.end()) grids_.push_back(grid);
}

void CanvasSystem::Remove(GridLayout* grid) { std::erase(grids_, grid); }

void CanvasSystem::ArrangeGrids() {
    for (GridLayout* grid : grids_) {
        if (!grid->isActiveAndEnabled()) continue;
        const Canvas* canvas = RectTransform::Of(grid->gameObject()).canvas();
        // A canvas missing from the list is not enabled, so its grids can wait.
        if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end())
            grid->Arrange();
    }
}

void CanvasSystem::AddWorldTexts(glm::vec2 screen) {
    placedLabels_.clear();
    WorldTextPlacement p;
    for (WorldText* label : labels_)
        if (label->Place(screen, p)) placedLabels_.emplace_back(label, p);
    // Insertion sort, far to near: few labels, no allocation.
    for (size_t i = 1; i < placedLabels_.size(); ++i)
        for (size_t j = i;
             j > 0 && placedLabels_[j - 1].second.distance < placedLabels_[j].second.distance; --j)
            std::swap(placedLabels_[j - 1], placedLabels_[j]);
    for (const auto& [label, placement] : placedLabels_) label->Populate(mesh_, placement);
}

// The list stays sorted between calls, so with unchanged orders the sort costs one comparison per
// canvas.
void CanvasSystem::RefreshCanvases() {
    // Insertion sort: stable, and free of allocation.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder() > canvases_[j]->sortingOrder();
             --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    for (Canvas* c : canvases_) c->Refresh();
}

void CanvasSystem::Collect(bool drawScale) {
    entries_.clear();
    for (Canvas* canvas : canvases_) {
        stack_.clear();
        stack_.push_back({&canvas->transform(), &canvas->rectTransform(), canvas->rootMatrix()});
        while (!stack_.empty()) {
            auto [node, rt, matrix] = stack_.back();
            stack_.pop_back();
            if (rt) {
                // The matrix is handed on to the children, so the whole subtree shrinks. HitTest
                // leaves this out, which keeps the touch area at full size while pressed.
                if (drawScale && rt->drawScale() != 1.f)
                    matrix = matrix * ScaleAround(rt->rect().center(), rt->drawScale());
                // Must run before the children's matrices are read below, as it places them.
                if (GridLayout* grid = rt->grid()) grid->Arrange();
                for (Graphic* g : rt->graphics()) entries_.push_back({g, matrix});
            }
            const auto& children = node->children();
            // Pushed last to first, so the first sibling is popped and drawn first, with its whole
            // subtree before the next sibling.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                const Transform* child = *it;
                GameObject& childObject = child->gameObject();
                if (!childObject.activeSelf()) continue;
                const RectTransform* childRect = childObject.GetComponent<RectTransform>();
                // A canvas further down draws in its own pass.
                if (childRect && childRect->ownCanvas() && childRect->ownCanvas()->enabled())
                    continue;
                stack_.push_back({child, childRect, matrix * RectTransform::LocalMatrix(*child)});
            }
        }
    }
}

Selectable* CanvasSystem::HitTest(glm::vec2 screen) {
    RefreshCanvases();
    Collect(false);
    // Backwards through the drawing order, so the top-most graphic is tried first.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const Graphic& g = *it->graphic;
        if (!g.raycastTarget() || !Contains(g, it->toScreen, screen)) continue;
        Selectable* owner = nullptr;
        for (const Transform* t = &g.transform(); t && !owner; t = t->parent()) {
            owner = t->gameObject().GetComponent<Selectable>();
            // A disabled widget is ignored and the climb goes on to the one above it.
            if (owner && !owner->isActiveAndEnabled()) owner = nullptr;
        }
        if (!owner) return nullptr;
        if (owner->IsInteractable()) return owner;
    }
    return nullptr;
}

void CanvasSystem::DispatchPointer() {
    for (const PointerEvent& e : Input::pointerEvents()) {
        if (e.down) {
            if (Selectable* s = HitTest(e.position)) {
                pressed_ = s;
                s->SetPressed(true);
            }
            continue;
        }
        // Null when nothing was pressed or the widget has since been destroyed.
        Selectable* s = pressed_.get();
        if (!s) continue;
        s->SetPressed(false);
        // Cleared before Click, so a handler sees no pressed widget.
        pressed_.reset();
        // HitTest collects afresh, so the tree as it stands at this event decides.
        if (HitTest(e.position) == s) s->Click();
    }
    // The pressed look follows the finger on and off the widget.
    if (Selectable* s = pressed_.get(); s && Input::GetPointer())
        s->SetPressed(HitTest(Input::pointerPosition()) == s);
}

void CanvasSystem::BeginFrame() {
    // Grids are laid out even when nothing is pressed, so headless runs see them too.
    RefreshCanvases();
    ArrangeGrids();
    DispatchPointer();
}

const UiMesh& CanvasSystem::BuildMesh() {
    RefreshCanvases();
    Collect(true);
    const glm::vec2 screen(Input::screenSize());
    mesh_.Clear(screen);
    // Labels enter the mesh before the canvases, so they lie under them.
    AddWorldTexts(screen);
    for (const Entry& e : entries_) e.graphic->Populate(mesh_, e.toScreen);
    return mesh_;
}

size_t CanvasSystem::lastUploadBytes() const {
    return renderer_ ? renderer_->lastUploadBytes() : 0;
}

void CanvasSystem::Render() {
    Window* window = Window::Current();
    if (!window || (canvases_.empty() && labels_.empty())) return;
    BuildMesh();
    // Made at the first draw, so runs without a window never need one.
    if (!renderer_) renderer_ = std::make_unique<UiRenderer>();
    renderer_->Draw(mesh_, window->drawableSize());
}

}  // namespace eng
