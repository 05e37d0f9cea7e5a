#pragma once
// Plays a model's clips from its controller: integer parameters by name pick the clip, changes
// cross-fade, `speed` scales playback (0 freezes it), root motion can move this object instead
// of the root bone, and clip events call the AnimationEventReceivers on this object. The pose
// is written in Update, so LateUpdate work (IK) sees this frame's animation. Bones are found
// by name under this object on first use; the per-frame work allocates nothing.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {

class Animator : public Behaviour {
  public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Setting the controller's parameter to a new value fades to that value's clip; a value
    // without a clip logs a warning and the current clip plays on.
    void SetInteger(std::string_view name, int value);
    // 0 for a parameter never set.
    int GetInteger(std::string_view name) const;

    // Playback rate; 0 freezes the pose, events and fades. Negative counts as 0.
    float speed = 1.f;
    // On: the root bone's horizontal motion moves this object and the bone stays over it.
    bool applyRootMotion = false;
    // Name of the bone root motion is taken from.
    std::string rootBone = "Pelvis";

    const AnimationClip* currentClip() const;
    // Seconds into the current clip.
    float clipTime() const { return current_.time; }
    bool isFading() const { return previous_.state >= 0; }

    // Finds the bones again (after bones were added or renamed) and takes their present
    // local pose as the bind pose.
    void Rebind();
    // Writes the current pose to the bones without advancing time.
    void ApplyPose();

    void Start() override;
    void Update() override;

  private:
    struct Bone {
        Ref<Transform> transform;
        glm::vec3 bindPosition;
        glm::quat bindRotation;
    };
    struct Playback {
        int state = -1;
        float time = 0.f;
    };

    int StateOf(int value) const;
    void Play(int state);
    void Advance(Playback& playback, float dt) const;
    glm::vec3 RootOffset(const Playback& playback) const;
    void Sample(const Playback& playback, std::vector<glm::quat>& rotations,
                std::vector<glm::vec3>& positions) const;
    void FireEvents(float from, float to);
    void MoveByRootMotion(const Playback& before);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::pair<std::string, int>> parameters_;
    bool bound_ = false;
    std::vector<Bone> bones_;
    // Per controller state, per clip track: index into bones_, or -1 when the bone is missing.
    std::vector<std::vector<int>> trackBones_;
    int rootIndex_ = -1;

    Playback current_;
    Playback previous_;
    float fadeElapsed_ = 0.f;
    float fadeLength_ = 0.f;
    unsigned transitions_ = 0;

    std::vector<glm::quat> rotations_, fadeRotations_;
    std::vector<glm::vec3> positions_, fadePositions_;
    std::vector<AnimationEventReceiver*> receivers_;
};

}  // namespace eng
