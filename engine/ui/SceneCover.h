#pragma once
// Put on a plain opaque Image that spans the screen's width along its bottom edge (an ad
// banner). While the image is drawn fully opaque, it tells the Renderer each frame, just
// before the 3D pass, which rows it hides, so no pixel under it is shaded for nothing. A
// sprite, rounded corners, a partial fill, any transparency or a rectangle that does not reach
// both sides and the bottom cover nothing.
#include "engine/core/Behaviour.h"

namespace eng {

class SceneCover : public Behaviour {
  public:
    // The rows at the bottom of the drawable it hides now; 0 when it hides none.
    int CoveredRows() const;

    void LateUpdate() override;
};

}  // namespace eng
