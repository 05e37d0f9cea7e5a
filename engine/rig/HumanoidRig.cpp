/*
 * Builds a jointed character from a look and puts its components on one model object. Build makes
 * the bones first, then the visible parts, then the animator, the IK and the ragdoll, since the
 * parts and the ragdoll need the bones in place and the ragdoll reads the animator and IK back
 * from the rig. Lengths and part tables are written for a 1.75 m figure: height scales them
 * evenly, while build only widens.
 */
#include "engine/rig/HumanoidRig.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/rig/FullBodyIK.h"

namespace eng {

namespace {
// Bone offsets from their parents for a 1.75 m figure of average build; scaled by the look.
struct Proportions {
    // Both are ratios: s is the height over 1.75, w the build. Only the sideways offsets use w, so
    // a broad figure gets wider hips and shoulders but no longer limbs.
    float s, w;
    float foot() const { return 0.08f * s; }
    float lowerLeg() const { return 0.42f * s; }
    float upperLeg() const { return 0.42f * s; }
    float hipDrop() const { return 0.05f * s; }
    float hipSide() const { return 0.09f * s * w; }
    // Sums the leg chain so that the soles meet the model's origin: 0.08 + 0.42 + 0.42 + 0.05 puts
    // the pelvis 0.97 m up at s = 1. BuildBones goes down by the same terms, so a changed leg
    // length still leaves the ankles at foot() height.
    float pelvisHeight() const { return foot() + lowerLeg() + upperLeg() + hipDrop(); }
    float spine() const { return 0.10f * s; }
    float chest() const { return 0.18f * s; }
    float neck() const { return 0.26f * s; }
    float shoulderUp() const { return 0.19f * s; }
    float shoulderSide() const { return 0.20f * s * w; }
    float upperArm() const { return 0.28f * s; }
    float lowerArm() const { return 0.25f * s; }
};

struct Part {
    HumanoidBone bone;
    const std::shared_ptr<Mesh>& (*mesh)();
    glm::vec3 center;  // in the bone's space, for a 1.75 m figure
    glm::vec3 size;    // scale of the unit mesh
    int colour;        // index into the look's colours
    bool widens;       // scaled by the build
};
// The order has to match the colours array in BuildParts, which is indexed by these values;
// kColourCount stays last because it sizes that array and the materials.
enum Colour { kSkin, kShirt, kPants, kShoes, kHair, kEyes, kColourCount };
}  // namespace

// Runs the stages in order of dependency inside one awake batch, which must be closed before
// returning. The caller gets a pointer to a component that belongs to the new model object.
HumanoidRig* HumanoidRig::Build(std::string name, Transform* parent, const RigLook& look,
                                std::shared_ptr<const AnimatorController> clips) {
    World& world = World::Current();
    world.BeginAwakeBatch();
    GameObject* model = GameObject::Create(std::move(name), parent);
    auto* rig = model->AddComponent<HumanoidRig>();
    // BuildBones and BuildParts read look_, so it has to be set before either runs.
    rig->look_ = look;
    rig->BuildBones();
    rig->BuildParts();
    auto* animator = model->AddComponent<Animator>();
    animator->rootBone = std::string(BoneName(HumanoidBone::Pelvis));
    animator->SetController(std::move(clips));
    rig->animator_ = animator;
    auto* ik = model->AddComponent<FullBodyIK>();
    ik->LinkHumanoidBones();
    rig->ik_ = ik;
    auto* ragdoll = model->AddComponent<Ragdoll>();
    // BuildHumanoid takes the animator and IK from the rig and measures limbs by the bones' local
    // positions, so animator_, ik_ and the skeleton must be set by now.
    ragdoll->BuildHumanoid(*rig);
    rig->ragdoll_ = ragdoll;
    world.EndAwakeBatch();
    return rig;
}

// Creates the bone objects from the pelvis outwards and records each transform in bones_ under its
// enum value. Only offsets are set, no rotations, so the arms hang straight down in the bind pose.
void HumanoidRig::BuildBones() {
    const Proportions p{look_.height / 1.75f, look_.build};
    auto make = [this](HumanoidBone bone, HumanoidBone parent, glm::vec3 offset) {
        // A bone given as its own parent marks the root and goes under the model object. Any other
        // parent is looked up in bones_, so an earlier call must have made it.
        Transform* under = bone == parent ? &transform() : this->bone(parent);
        GameObject* go = GameObject::Create(std::string(BoneName(bone)), under);
        go->transform().SetLocalPosition(offset);
        bones_[static_cast<int>(bone)] = &go->transform();
    };
    using B = HumanoidBone;
    make(B::Pelvis, B::Pelvis, {0.f, p.pelvisHeight(), 0.f});
    make(B::Spine, B::Pelvis, {0.f, p.spine(), 0.f});
    make(B::Chest, B::Spine, {0.f, p.chest(), 0.f});
    make(B::Head, B::Chest, {0.f, p.neck(), 0.f});
    // Left takes negative X, right positive; one pass builds a whole arm and leg, each from the
    // joint nearest the body outwards.
    for (const float side : {-1.f, 1.f}) {
        const bool left = side < 0.f;
        const B upperArm = left ? B::LeftUpperArm : B::RightUpperArm;
        const B lowerArm = left ? B::LeftLowerArm : B::RightLowerArm;
        const B upperLeg = left ? B::LeftUpperLeg : B::RightUpperLeg;
        const B lowerLeg = left ? B::LeftLowerLeg : B::RightLowerLeg;
        make(upperArm, B::Chest, {side * p.shoulderSide(), p.shoulderUp(), 0.f});
        make(lowerArm, upperArm, {0.f, -p.upperArm(), 0.f});
        make(left ? B::LeftHand : B::RightHand, lowerArm, {0.f, -p.lowerArm(), 0.f});
        make(upperLeg, B::Pelvis, {side * p.hipSide(), -p.hipDrop(), 0.f});
        make(lowerLeg, upperLeg, {0.f, -p.upperLeg(), 0.f});
        make(left ? B::LeftFoot : B::RightFoot, lowerLeg, {0.f, -p.lowerLeg(), 0.f});
    }
}

// Lists the parts as data, then creates one mesh object for each. These objects are children of
// the bones, so their scaling never reaches the next bone down and the limbs keep the lengths set
// in BuildBones.
void HumanoidRig::BuildParts() {
    using B = HumanoidBone;
    // Capsules are 2 units tall: a size of h along Y makes a part 2h long.
    const Part body[] = {
        {B::Pelvis, &Primitives::Box, {0.f, -0.02f, 0.f}, {0.30f, 0.16f, 0.20f}, kPants, true},
        {B::Spine, &Primitives::Box, {0.f, 0.09f, 0.f}, {0.28f, 0.16f, 0.18f}, kShirt, true},
        {B::Chest, &Primitives::Box, {0.f, 0.12f, 0.f}, {0.36f, 0.26f, 0.22f}, kShirt, true},
        {B::LeftUpperArm,
         &Primitives::Capsule,
         {0.f, -0.14f, 0.f},
         {0.10f, 0.14f, 0.10f},
         kShirt,
         true},
        {B::RightUpperArm,
         &Primitives::Capsule,
         {0.f, -0.14f, 0.f},
         {0.10f, 0.14f, 0.10f},
         kShirt,
         true},
        {B::LeftLowerArm,
         &Primitives::Capsule,
         {0.f, -0.125f, 0.f},
         {0.085f, 0.125f, 0.085f},
         kSkin,
         true},
        {B::RightLowerArm,
         &Primitives::Capsule,
         {0.f, -0.125f, 0.f},
         {0.085f, 0.125f, 0.085f},
         kSkin,
         true},
        {B::LeftHand, &Primitives::Box, {0.f, -0.045f, 0.f}, {0.06f, 0.09f, 0.08f}, kSkin, false},
        {B::RightHand, &Primitives::Box, {0.f, -0.045f, 0.f}, {0.06f, 0.09f, 0.08f}, kSkin, false},
        {B::LeftUpperLeg,
         &Primitives::Capsule,
         {0.f, -0.21f, 0.f},
         {0.14f, 0.21f, 0.14f},
         kPants,
         true},
        {B::RightUpperLeg,
         &Primitives::Capsule,
         {0.f, -0.21f, 0.f},
         {0.14f, 0.21f, 0.14f},
         kPants,
         true},
        {B::LeftLowerLeg,
         &Primitives::Capsule,
         {0.f, -0.21f, 0.f},
         {0.11f, 0.21f, 0.11f},
         kPants,
         true},
        {B::RightLowerLeg,
         &Primitives::Capsule,
         {0.f, -0.21f, 0.f},
         {0.11f, 0.21f, 0.11f},
         kPants,
         true},
        {B::LeftFoot, &Primitives::Box, {0.f, -0.045f, 0.06f}, {0.10f, 0.07f, 0.24f}, kShoes, true},
        {B::RightFoot,
         &Primitives::Box,
         {0.f, -0.045f, 0.06f},
         {0.10f, 0.07f, 0.24f},
         kShoes,
         true},
    };
    // The head, its eyes (so one sees where it looks) and what it wears, sized by headSize.
    std::vector<Part> head = {
        {B::Head, &Primitives::Box, {0.f, 0.13f, 0.01f}, {0.20f, 0.24f, 0.22f}, kSkin, false},
        {B::Head, &Primitives::Box, {-0.05f, 0.15f, 0.12f}, {0.035f, 0.045f, 0.02f}, kEyes, false},
        {B::Head, &Primitives::Box, {0.05f, 0.15f, 0.12f}, {0.035f, 0.045f, 0.02f}, kEyes, false},
    };
    // Whatever is worn joins the head list in the hair colour, and so is scaled by headSize
    // together with the head.
    switch (look_.headwear) {
        case RigLook::Headwear::None:
            break;
        case RigLook::Headwear::Hair:
        case RigLook::Headwear::Bun:
            head.push_back({B::Head,
                            &Primitives::Box,
                            {0.f, 0.255f, -0.005f},
                            {0.22f, 0.06f, 0.24f},
                            kHair,
                            false});
            head.push_back({B::Head,
                            &Primitives::Box,
                            {0.f, 0.17f, -0.11f},
                            {0.22f, 0.16f, 0.05f},
                            kHair,
                            false});
            if (look_.headwear == RigLook::Headwear::Bun)
                head.push_back({B::Head,
                                &Primitives::Sphere,
                                {0.f, 0.28f, -0.1f},
                                {0.11f, 0.11f, 0.11f},
                                kHair,
                                false});
            break;
        case RigLook::Headwear::Cap:
            head.push_back({B::Head,
                            &Primitives::Cylinder,
                            {0.f, 0.265f, 0.f},
                            {0.235f, 0.07f, 0.245f},
                            kHair,
                            false});
            head.push_back({B::Head,
                            &Primitives::Box,
                            {0.f, 0.24f, 0.15f},
                            {0.2f, 0.02f, 0.12f},
                            kHair,
                            false});
            break;
        case RigLook::Headwear::Mohawk:
            head.push_back({B::Head,
                            &Primitives::Box,
                            {0.f, 0.29f, -0.01f},
                            {0.06f, 0.12f, 0.27f},
                            kHair,
                            false});
            break;
        case RigLook::Headwear::Beanie:
            head.push_back({B::Head,
                            &Primitives::Cylinder,
                            {0.f, 0.25f, -0.005f},
                            {0.245f, 0.13f, 0.255f},
                            kHair,
                            false});
            head.push_back({B::Head,
                            &Primitives::Sphere,
                            {0.f, 0.335f, -0.005f},
                            {0.09f, 0.09f, 0.09f},
                            kHair,
                            false});
            break;
        case RigLook::Headwear::Helmet:
            head.push_back({B::Head,
                            &Primitives::Sphere,
                            {0.f, 0.17f, 0.f},
                            {0.29f, 0.27f, 0.3f},
                            kHair,
                            false});
            break;
    }

    const glm::vec4 colours[kColourCount] = {look_.skin,  look_.shirt, look_.pants,
                                             look_.shoes, look_.hair,  {0.1f, 0.1f, 0.12f, 1.f}};
    // One material per colour, shared by the parts that use it.
    std::shared_ptr<Material> materials[kColourCount];
    for (int i = 0; i < kColourCount; ++i) materials[i] = Material::Lit(colours[i]);

    const float s = look_.height / 1.75f;
    auto add = [&](const Part& part, float scale) {
        Transform* bone = this->bone(part.bone);
        GameObject* go = GameObject::Create(std::string(BoneName(part.bone)) + " Mesh", bone);
        // Build thickens X and Z only; Y stays, so limbs still reach their joints. At build 1.3
        // and scale 1 the chest of 0.36 x 0.26 x 0.22 becomes about 0.47 x 0.26 x 0.29.
        const glm::vec3 widen =
            part.widens ? glm::vec3(look_.build, 1.f, look_.build) : glm::vec3(1.f);
        // The centre is scaled along with the size, so a larger head grows up from the neck
        // instead of sinking into it.
        go->transform().SetLocalPosition(part.center * scale);
        go->transform().SetLocalScale(part.size * widen * scale);
        go->AddComponent<MeshRenderer>(part.mesh(), materials[part.colour]);
    };
    for (const Part& part : body) add(part, s);
    // At height 1.55 and headSize 1.15 the head parts are scaled by about 0.886 * 1.15 = 1.02, so
    // a short figure keeps a head of nearly standard size.
    for (const Part& part : head) add(part, s * look_.headSize);
}

}  // namespace eng
