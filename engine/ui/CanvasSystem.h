#pragma once
// Runs the canvases (and draws the world-space labels under them): every frame it hands the
// pointer's presses and releases to the widgets (in BeginFrame, after input), and draws all
// canvases after the 3D renderer in one batched pass. Drawing order is canvas by canvas (lowest
// sortingOrder first), then depth first through each tree: a parent before its children, children
// in sibling order. A press goes to the top-most graphic under the pointer: if it belongs to an
// interactable button or toggle (on its object or above), that widget takes it; non-interactable
// ones are passed through; any other hit graphic blocks the press. A click is a release over the
// widget that took the press. Everything but the GL drawing works headless.
#include <algorithm>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/WorldText.h"

namespace eng {

class Canvas;
class Graphic;
class GridLayout;
class RectTransform;
class Selectable;
class Transform;
class UiRenderer;

class CanvasSystem : public System {
  public:
    static constexpr int kOrder = 200;
    CanvasSystem();
    ~CanvasSystem() override;
    int order() const override { return kOrder; }
    void BeginFrame() override;
    void Render() override;

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    void Add(WorldText* label);
    void Remove(WorldText* label);
    // WorldTexts count themselves in when made and out when destroyed, so the list they join
    // when shown always has room for all of them.
    void CountLabel(int change) {
        labelsMade_ += change;
        labels_.reserve(static_cast<size_t>(std::max(labelsMade_, 0)));
    }
    void Add(GridLayout* grid);
    void Remove(GridLayout* grid);

    // The widget a press at this screen point would go to, or null.
    Selectable* HitTest(glm::vec2 screen);
    // The widget holding the pointer since it went down on it, or null.
    Selectable* pressedWidget() const;
    // Builds this frame's canvas vertices (what Render draws).
    const UiMesh& BuildMesh();
    // The vertices the last frame built, and the bytes of them it sent to the GPU.
    const UiMesh& lastMesh() const { return mesh_; }
    size_t lastUploadBytes() const;

  private:
    struct Entry {
        Graphic* graphic;
        glm::mat3 toScreen;
    };
    // Lists the visible graphics in drawing order; with drawScale, pressed widgets shrink.
    void Collect(bool drawScale);
    void RefreshCanvases();
    // Lays out the grids of the shown canvases without walking their trees.
    void ArrangeGrids();
    void DispatchPointer();
    void AddWorldTexts(glm::vec2 screen);

    std::vector<Canvas*> canvases_;
    std::vector<WorldText*> labels_;
    int labelsMade_ = 0;
    std::vector<GridLayout*> grids_;                                       // enabled ones
    std::vector<std::pair<WorldText*, WorldTextPlacement>> placedLabels_;  // far first
    std::vector<Entry> entries_;
    struct Node {
        const Transform* transform;
        const RectTransform* rect;  // null for a plain Transform
        glm::mat3 toScreen;
    };
    std::vector<Node> stack_;
    Ref<Selectable> pressed_;
    UiMesh mesh_;
    std::unique_ptr<UiRenderer> renderer_;
};

}  // namespace eng
