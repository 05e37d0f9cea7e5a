#pragma once
// Lays its active children out in a grid of equal cells, left to right and then down from
// the top-left corner of its rectangle (inside the padding); each child gets the cell's size.
// Rows are centred horizontally when asked. The canvas applies it before every pass, so
// children added by code (shop cells, skin cells) find their place on the next frame.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"

namespace eng {

class GridLayout : public Behaviour {
  public:
    glm::vec2 cellSize{200.f, 200.f};
    glm::vec2 spacing{20.f, 20.f};
    // Left, right, top, bottom.
    glm::vec4 padding{0.f};
    // Cells per row; 0 fits as many as the width allows.
    int columns = 0;
    bool centerRows = true;

    // Places the children now.
    void Arrange();
    // Columns in use for the current width.
    int ColumnCount() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void OnComponentDestroy() override;
};

}  // namespace eng
