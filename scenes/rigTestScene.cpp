/*
 * Sets up a curved road, a seat and a humanoid rig, then leaves the show to one driver behaviour.
 * The driver steps through three phases in Update: it moves the rig along the path, pins it to
 * anchors on the seat, and at last hands it to the ragdoll. Build places the seat with the same
 * distance constant that ends the run, so the two stay in step. The camera gets no pose in Build,
 * because the driver's LateUpdate sets it after the rig has moved.
 */
#include "scenes/rigTestScene.h"

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/path/CoursePath.h"
#include "engine/path/RoadMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/rig/HumanoidRig.h"
#include "racers/heroClips.h"

namespace kestrel {

namespace {

using eng::Material;
using eng::Primitives;

constexpr float kRunSpeed = 5.f;
// Distance along the path, used both to place the seat and to end the run. At 5 units a second the
// run stops at 14.4, after about 2.9 s.
constexpr float kSeatDistance = 15.f;
constexpr float kSitSeconds = 1.5f;

eng::GameObject* Shape(const char* name, eng::Transform* parent,
                       const std::shared_ptr<eng::Mesh>& mesh, std::shared_ptr<Material> material,
                       glm::vec3 position, glm::vec3 scale) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    go->AddComponent<eng::MeshRenderer>(mesh, std::move(material));
    return go;
}

// Makes an empty child with no renderer. The parent owns it, so the returned pointer is good only
// while the parent exists.
eng::Transform* Anchor(const char* name, eng::Transform* parent, glm::vec3 position) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    return &go->transform();
}

// Runs the character along the path, seats it, then lets it drop; the camera follows.
class rigTestDriver : public eng::Behaviour {
  public:
    eng::Ref<eng::CoursePath> path;
    eng::Ref<eng::HumanoidRig> rig;
    eng::Ref<eng::GameObject> seat;
    eng::Ref<eng::Camera> camera;
    // These raw pointers lead to children of the seat and are handed on to the IK effectors, so
    // the seat must be switched off rather than destroyed while they are in use. In both arrays
    // index 0 is left and 1 is right.
    eng::Transform* seatBody = nullptr;
    eng::Transform* grips[2] = {};
    eng::Transform* pedals[2] = {};

    // Done in Start rather than Awake, because Build assigns the rig only after AddComponent has
    // returned.
    void Start() override { Play(heroClips::Anim::run); }

    void Update() override {
        eng::FullBodyIK& ik = *rig->ik();
        switch (phase_) {
            case Phase::Run:
                distance_ += kRunSpeed * eng::Time::deltaTime;
                rig->transform().SetPositionAndRotation(path->PointAtDistance(distance_),
                                                        path->RotationAtDistance(distance_));
                // The run ends 0.6 short of the seat and the rig then jumps the rest, so the
                // change to sitting happens just before it would run into the seat.
                if (distance_ >= kSeatDistance - 0.6f) {
                    phase_ = Phase::Sit;
                    timer_ = 0.f;
                    // Overrides the path pose set above in the same frame. The anchors are laid
                    // out around the seat's origin, so the rig must stand exactly there for the
                    // limbs to reach them.
                    rig->transform().SetPositionAndRotation(seat->transform().position(),
                                                            seat->transform().rotation());
                    Play(heroClips::Anim::rideBike);
                    Pin(ik.body, seatBody);
                    Pin(ik.leftHand, grips[0]);
                    Pin(ik.rightHand, grips[1]);
                    Pin(ik.leftFoot, pedals[0]);
                    Pin(ik.rightFoot, pedals[1]);
                }
                break;
            case Phase::Sit:
                timer_ += eng::Time::deltaTime;
                if (timer_ >= kSitSeconds) {
                    phase_ = Phase::Drop;
                    // Lets go of all five effectors before the ragdoll starts; at full weight they
                    // would go on pulling the body toward the seat. The targets stay set, but at
                    // weight 0 they no longer count.
                    for (eng::FullBodyIK::Effector* e :
                         {&ik.body, &ik.leftHand, &ik.rightHand, &ik.leftFoot, &ik.rightFoot})
                        e->positionWeight = 0.f;
                    seat->SetActive(false);
                    rig->ragdoll()->EnableRagdoll();
                }
                break;
            // The driver leaves the rig alone from here on, as moving its root would fight the
            // physics.
            case Phase::Drop:
                break;
        }
    }

    // Runs after Update, so it reads this frame's pose. Following the pelvis rather than the rig's
    // root keeps the falling body in view, while the heading stays fixed once the run is over
    // because the distance no longer grows.
    void LateUpdate() override {
        const glm::vec3 focus = rig->bone(eng::HumanoidBone::Pelvis)->position();
        const glm::quat heading = path->RotationAtDistance(distance_);
        // The offset is turned with the path, so the camera stays 5 behind, 3.5 to the side and
        // 2.4 above through the bend.
        camera->transform().SetPosition(focus + heading * glm::vec3(3.5f, 2.4f, -5.f));
        camera->transform().LookAt(focus + glm::vec3(0.f, 0.1f, 0.f));
    }

  private:
    enum class Phase { Run, Sit, Drop };
    // Full weight holds the effector on its target; the Drop phase undoes this by setting the
    // weight to 0.
    static void Pin(eng::FullBodyIK::Effector& e, eng::Transform* target) {
        e.target = target;
        e.positionWeight = 1.f;
    }
    // The animator picks its clip by this integer, so the rig has to be built with the heroClips
    // controller, as Build does.
    void Play(heroClips::Anim anim) {
        rig->animator()->SetInteger(heroClips::kParameter, static_cast<int>(anim));
    }

    Phase phase_ = Phase::Run;
    float distance_ = 0.f;
    float timer_ = 0.f;
};

}  // namespace

void rigTestScene::Build() {
    eng::GameObject* sun = eng::GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<eng::Light>();
    auto* camera = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
    camera->fieldOfView = 55.f;

    eng::GameObject* ground =
        Shape("Ground", nullptr, Primitives::Plane(), Material::Lit({0.47f, 0.8f, 0.34f, 1.f}),
              {10.f, -0.05f, 20.f}, {120.f, 1.f, 120.f});
    auto* floor = ground->AddComponent<eng::BoxCollider>();
    // Gives the ragdoll something to land on. Half the 0.1 height above the object's y of -0.05
    // puts the collider's top at y 0, level with the path points, while the visible plane lies
    // just below the road.
    floor->SetSize({1.f, 0.1f, 1.f});
    floor->SetCenter({0.f, 0.f, 0.f});

    eng::GameObject* course = eng::GameObject::Create("Course Path");
    auto* path = course->AddComponent<eng::CoursePath>();
    path->SetControlPoints(
        {{0, 0, 0}, {0, 0, 8}, {3, 0, 17}, {10, 0, 24}, {20, 0, 27}, {32, 0, 28}});
    auto* road = course->AddComponent<eng::RoadMeshBuilder>();
    road->width = 5.f;
    road->material = Material::Lit({0.42f, 0.44f, 0.5f, 1.f});
    road->edgeMaterial = Material::Lit({0.97f, 0.97f, 0.95f, 1.f});
    // Comes after the control points, width and materials, which the mesh is built from.
    road->Build();

    // The placeholder seat: a saddle on a post, a handlebar and two pedals, with the anchors
    // the rider is pinned to. Its origin is where the rider's model stands.
    eng::GameObject* seat = eng::GameObject::Create("Seat");
    seat->transform().SetPositionAndRotation(path->PointAtDistance(kSeatDistance),
                                             path->RotationAtDistance(kSeatDistance));
    auto frame = Material::Lit({1.f, 0.72f, 0.12f, 1.f});
    auto dark = Material::Lit({0.15f, 0.15f, 0.18f, 1.f});
    // Parenting the parts and anchors to the seat lets one SetActive call remove them together.
    eng::Transform* s = &seat->transform();
    Shape("Saddle", s, Primitives::Box(), dark, {0.f, 0.78f, -0.1f}, {0.22f, 0.06f, 0.3f});
    Shape("Post", s, Primitives::Box(), frame, {0.f, 0.4f, -0.05f}, {0.08f, 0.75f, 0.08f});
    Shape("Bar Stem", s, Primitives::Box(), frame, {0.f, 0.6f, 0.55f}, {0.06f, 1.2f, 0.06f});
    Shape("Bar", s, Primitives::Box(), dark, {0.f, 1.2f, 0.55f}, {0.6f, 0.05f, 0.05f});
    Shape("Beam", s, Primitives::Box(), frame, {0.f, 0.55f, 0.25f}, {0.06f, 0.06f, 0.7f});
    Shape("Pedal", s, Primitives::Box(), dark, {-0.18f, 0.25f, 0.25f}, {0.1f, 0.03f, 0.14f});
    Shape("Pedal", s, Primitives::Box(), dark, {0.18f, 0.25f, 0.25f}, {0.1f, 0.03f, 0.14f});

    eng::HumanoidRig* rig = eng::HumanoidRig::Build("Runner", nullptr, eng::RigLook::Preset(1),
                                                    heroClips::Controller());
    auto* driver = eng::GameObject::Create("Rig Test Driver")->AddComponent<rigTestDriver>();
    driver->path = path;
    driver->rig = rig;
    driver->seat = seat;
    driver->camera = camera;
    // Sits 0.05 above the saddle's top at 0.81. The grips lie within the bar's half width of 0.3,
    // and the pedal anchors are a little above the pedals.
    driver->seatBody = Anchor("Body Anchor", s, {0.f, 0.86f, -0.12f});
    driver->grips[0] = Anchor("Left Grip", s, {-0.27f, 1.2f, 0.52f});
    driver->grips[1] = Anchor("Right Grip", s, {0.27f, 1.2f, 0.52f});
    driver->pedals[0] = Anchor("Left Pedal", s, {-0.18f, 0.33f, 0.25f});
    driver->pedals[1] = Anchor("Right Pedal", s, {0.18f, 0.33f, 0.25f});
}

}  // namespace kestrel
