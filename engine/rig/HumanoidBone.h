#pragma once
// The bones of the humanoid rig, and the object names they carry (clips find bones by name).
#include <array>
#include <string_view>

namespace eng {

enum class HumanoidBone {
    Pelvis,
    Spine,
    Chest,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

inline constexpr int kHumanoidBoneCount = 16;

inline constexpr std::array<std::string_view, kHumanoidBoneCount> kHumanoidBoneNames = {
    "Pelvis", "Spine",      "Chest",      "Head",   "UpperArm.L", "LowerArm.L",
    "Hand.L", "UpperArm.R", "LowerArm.R", "Hand.R", "UpperLeg.L", "LowerLeg.L",
    "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R",
};

constexpr std::string_view BoneName(HumanoidBone bone) {
    return kHumanoidBoneNames[static_cast<int>(bone)];
}

}  // namespace eng
