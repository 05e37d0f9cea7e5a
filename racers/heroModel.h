#pragma once
// The rig parts of a character model that the racer needs; on the model's root object.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class FullBodyIK;
class RigidBody;
class Transform;
}  // namespace eng

namespace kestrel {

class heroModel : public eng::Component {
  public:
    eng::Ref<eng::Animator> myAnim;
    eng::Ref<eng::FullBodyIK> myIK;
    eng::Ref<eng::Transform> rightHand;
    // The ragdoll's root bone.
    eng::Ref<eng::RigidBody> rootRigi;
    eng::Ref<eng::Transform> pelvisTr;
    // Local scale under the racer object.
    glm::vec3 myScale{1.f};
};

}  // namespace kestrel
