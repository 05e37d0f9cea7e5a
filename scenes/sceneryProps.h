#pragma once
// The pieces of scenery a setting puts beside its course, built from the low-poly primitives
// into the scenery's instanced batches: trees, pines, cacti, rocks, canyon buttes and lamps.
// Every piece stands with its foot at the given point; none of them has a collider.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "scenes/levelSettingSO.h"

namespace eng {
class Material;
}

namespace kestrel {

class sceneryInstances;

class sceneryProps {
  public:
    // The materials of one kind of scenery, made once per level.
    struct paints {
        std::shared_ptr<eng::Material> stem;
        std::shared_ptr<eng::Material> crown;
        std::shared_ptr<eng::Material> tip;
    };
    // Plants sway in the wind from `ground`, the height they stand on; rocks stand still.
    static paints PaintsOf(const levelSettingSO::sceneryKind& kind, float ground);
    // Whether pieces of that shape look different turned about their height (the trees of
    // the meadow are round and stand as they are).
    static bool Turns(levelSettingSO::shape form);
    // Metres from a piece's foot to the farthest of its sides, for keeping it off the road.
    static float Reach(levelSettingSO::shape form, float height);
    // One piece, `height` metres tall, turned `yaw` degrees about the vertical.
    static void Place(levelSettingSO::shape form, const paints& paint, glm::vec3 foot, float height,
                      float yaw, sceneryInstances& draw);

    // The materials of a setting's lamps.
    struct lampPaints {
        std::shared_ptr<eng::Material> post;
        std::shared_ptr<eng::Material> light;
        std::shared_ptr<eng::Material> halo;
    };
    static lampPaints PaintsOf(const levelSettingSO::lamps& lamps);
    // A lamp post whose arm reaches toward the course, `toCourse` being the unit direction
    // from its foot to the course.
    static void Lamp(const lampPaints& paint, glm::vec3 foot, glm::vec3 toCourse,
                     sceneryInstances& draw);
};

}  // namespace kestrel
