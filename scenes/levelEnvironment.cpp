#include "scenes/levelEnvironment.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/path/CoursePath.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "scenes/courseScenery.h"
#include "scenes/grassField.h"
#include "vehicles/CloudsVolume.h"
#include "vehicles/EnvironmentManager.h"

namespace kestrel {

namespace {

using Env = gameplayManager::EnvLevelState;

constexpr float kPatchLength = 10.f;
constexpr float kGrassBand = 8.f;   // metres of grass beyond the clear strip
constexpr int kTuftsPerPatch = 40;  // on each side
constexpr float kRoadBehindStart = 20.f;
constexpr int kCloudLayers = 10;
constexpr float kCloudsMargin = 500.f;  // the cloud sheet reaches this far past the course

// Half the width kept free of grass beside the course, by its ground: the kerbs, the water's
// sandy bed, the lava's basalt, the chasm's void.
float ClearHalfWidth(Env kind) {
    const float half = courseScenery::kCourseWidth / 2.f;
    switch (kind) {
        case Env::road:
            return half + 0.6f;
        case Env::water:
            return half + 3.3f;
        case Env::lava:
            return half + 1.4f;
        case Env::hole:
            return half + 8.4f;
    }
    return half;
}

// Evenly spread points of the unit square (the plastic-number sequence): grass without clumps
// or bare gaps, and the same every run.
glm::vec2 Spread(int i) {
    const float n = static_cast<float>(i);
    return {std::fmod(0.5f + n * 0.7548777f, 1.f), std::fmod(0.5f + n * 0.5698403f, 1.f)};
}

void Grass(const levelFile& level, const eng::CoursePath& course, float groundHeight,
           glm::vec4 color) {
    auto* field = eng::GameObject::Create("Grass")->AddComponent<grassField>();
    field->material = eng::Material::Grass(color);
    field->material->SetFloat("_WindGround", groundHeight);
    std::vector<glm::mat4> tufts;
    int index = 0;
    for (float from = -kRoadBehindStart; from < course.length(); from += kPatchLength)
        for (float side : {-1.f, 1.f}) {
            tufts.clear();
            for (int k = 0; k < kTuftsPerPatch; ++k, ++index) {
                const glm::vec2 u = Spread(index);
                const float d = from + u.x * kPatchLength;
                const float along = std::clamp(d, 0.f, course.length());
                const glm::quat turn = course.RotationAtDistance(along);
                const glm::vec3 right = turn * glm::vec3(1.f, 0.f, 0.f);
                const glm::vec3 forward = turn * glm::vec3(0.f, 0.f, 1.f);
                glm::vec3 at =
                    course.PointAtDistance(along) + forward * (d - along) +
                    right * (side * (ClearHalfWidth(level.GroundAt(d)) + u.y * kGrassBand));
                at.y = groundHeight;
                const float size = 1.f + 0.6f * Spread(index + 7919).x;
                tufts.push_back(glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), at),
                                                       u.x * 37.f, glm::vec3(0.f, 1.f, 0.f)),
                                           glm::vec3(size)));
            }
            field->AddPatch(tufts);
        }
}

void Clouds(const eng::CoursePath& course, glm::vec4 color) {
    glm::vec3 low(1e9f), high(-1e9f);
    for (float d = 0.f; d <= course.length(); d += kPatchLength) {
        low = glm::min(low, course.PointAtDistance(d));
        high = glm::max(high, course.PointAtDistance(d));
    }
    eng::GameObject* sky = eng::GameObject::Create("Clouds");
    sky->transform().SetPositionAndRotation(
        {(low.x + high.x) / 2.f, low.y + levelEnvironment::kCloudsHeight, (low.z + high.z) / 2.f},
        glm::quat(glm::vec3(glm::radians(90.f), 0.f, 0.f)));
    sky->transform().SetLocalScale(
        {high.x - low.x + 2 * kCloudsMargin, high.z - low.z + 2 * kCloudsMargin, 1.f});
    auto* volume = sky->AddComponent<CloudsVolume>();
    // A layer every 12.5 m over the default 500: a software rasteriser pays for every layer
    // over the sky.
    volume->volumeSamples = kCloudLayers;
    volume->quadMesh = eng::Primitives::Quad();
    volume->cloudsMaterial = eng::Material::Clouds();
    volume->cloudsMaterial->color = color;
    volume->cloudsMaterial->color.a = 1.f - std::pow(1.f - color.a, 20.f / kCloudLayers);
    volume->cloudsMaterial->SetFloat("_CloudScale", 0.02f);
}

}  // namespace

void levelEnvironment::Build(const levelFile& level, const eng::CoursePath& course,
                             const levelSettingSO& look) {
    float lowest = 1e9f;
    for (const glm::vec3& p : level.course) lowest = std::min(lowest, p.y);
    const float groundHeight = lowest - courseScenery::kLandBelowCourse;
    auto* wind = eng::GameObject::Create("Environment")->AddComponent<EnvironmentManager>();
    wind->showWind = eng::App::Has("wind-view");
    // A setting without grass (snow) leaves the land bare.
    if (look.grass.a > 0.f) Grass(level, course, groundHeight, look.grass);
    Clouds(course, look.clouds);
}

}  // namespace kestrel
