#pragma once
// The air of a level scene: its environment manager (the wind the plants sway in), the grass
// beside the course and the cloud volume over it.
#include "scenes/levelFile.h"
#include "scenes/levelSettingSO.h"

namespace eng {
class CoursePath;
}

namespace kestrel {

class levelEnvironment {
  public:
    // Height of the cloud volume's middle over the course.
    static constexpr float kCloudsHeight = 160.f;

    // In the setting's grass and cloud colours.
    static void Build(const levelFile& level, const eng::CoursePath& course,
                      const levelSettingSO& look);
};

}  // namespace kestrel
