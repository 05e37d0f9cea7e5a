#pragma once
// A humanoid character built in code: bones as child transforms under the model object (the
// pelvis is the root bone), each carrying its low-poly parts (" Mesh" objects with renderers),
// with an animator playing the clips it is given, a full-body IK linked to the limbs and a
// ragdoll. The model stands on its object's origin facing +Z.
#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rig/FullBodyIK.h"
#include "engine/rig/HumanoidBone.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/RigLook.h"

namespace eng {

class HumanoidRig : public Component {
  public:
    // Creates the model object under parent (null: scene root); its animator plays clips
    // (null: holds the bind pose).
    static HumanoidRig* Build(std::string name, Transform* parent, const RigLook& look,
                              std::shared_ptr<const AnimatorController> clips = nullptr);

    Transform* bone(HumanoidBone b) const { return bones_[static_cast<int>(b)].get(); }
    const RigLook& look() const { return look_; }
    Animator* animator() const { return animator_.get(); }
    FullBodyIK* ik() const { return ik_.get(); }
    Ragdoll* ragdoll() const { return ragdoll_.get(); }

  private:
    void BuildBones();
    void BuildParts();

    RigLook look_;
    std::array<Ref<Transform>, kHumanoidBoneCount> bones_;
    Ref<Animator> animator_;
    Ref<FullBodyIK> ik_;
    Ref<Ragdoll> ragdoll_;
};

}  // namespace eng
