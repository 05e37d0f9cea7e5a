/*
 * Places the active children of a rectangle in equal cells, row by row. While enabled, the grid is
 * registered both on its RectTransform and with the CanvasSystem. Arrange asks ColumnCount for the
 * row length, then overwrites each active child's anchors, size and local x and y, so values set
 * on them by hand last only until the next call.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void GridLayout::OnEnable() {
    RectTransform::Of(gameObject()).grid_ = this;
    World::Current().GetOrCreateSystem<CanvasSystem>().Add(this);
}

void GridLayout::OnDisable() {
    // Clears the link only if it still points here, so another grid's link stays. FindSystem,
    // unlike the call in OnEnable, creates no system during teardown.
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->grid_ == this) rt->grid_ = nullptr;
    if (auto* system = World::Current().FindSystem<CanvasSystem>()) system->Remove(this);
}

void GridLayout::OnComponentDestroy() { OnDisable(); }

int GridLayout::ColumnCount() const {
    if (columns > 0) return columns;
    const auto* rt = GetComponent<RectTransform>();
    const float width = (rt ? rt->size().x : 0.f) - padding.x - padding.y;
    const float step = cellSize.x + spacing.x;
    // n cells need n - 1 gaps, so one extra spacing makes the division even: 860 wide with cells
    // of 200 and gaps of 20 gives 880 / 220 = 4, while 859 gives 3.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / step)));
}

void GridLayout::Arrange() {
    const auto* own = GetComponent<RectTransform>();
    if (!own) return;
    const Rect box = own->rect();
    const int perRow = ColumnCount();
    int active = 0;
    for (const Transform* child : transform().children())
        active += child->gameObject().activeSelf() ? 1 : 0;

    int index = 0;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        const int row = index / perRow, column = index % perRow;
        // The last row may be short, and centring needs its true count: 7 children at 3 per row
        // leave min(3, 7 - 6) = 1 in row 2.
        const int inRow = std::min(perRow, active - row * perRow);
        float left = box.min.x + padding.x;
        if (centerRows) {
            const float rowWidth =
                static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * spacing.x;
            left = box.min.x + padding.x + (box.size.x - padding.x - padding.y - rowWidth) * 0.5f;
        }
        const glm::vec2 topLeft{
            left + static_cast<float>(column) * (cellSize.x + spacing.x),
            box.max().y - padding.z - static_cast<float>(row) * (cellSize.y + spacing.y)};
        RectTransform& rt = RectTransform::Of(child->gameObject());
        // Pivot-relative local position: the cell's centre, whatever the child's pivot.
        const glm::vec2 centre = topLeft + glm::vec2{cellSize.x, -cellSize.y} * 0.5f;
        // The local position is where the pivot sits: pivot (0, 0) in a 200 unit cell shifts it by
        // -100 on both axes, to the cell's lower left corner.
        const glm::vec2 pivotOffset = (rt.pivot() - 0.5f) * cellSize;
        // Must come before the position is read and set, as changing anchors moves the child to
        // keep its anchored position.
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.SetSizeDelta(cellSize);
        // The grid is arranged every frame: a cell already in place keeps its pose version.
        const glm::vec3 p = child->localPosition();
        const glm::vec3 placed{centre.x + pivotOffset.x, centre.y + pivotOffset.y, p.z};
        if (placed != p) child->SetLocalPosition(placed);
        ++index;
    }
}

}  // namespace eng
