// The roadside and ground scenery merged into static meshes when it starts: by material and by
// the patch of ground the pieces stand in, so the camera culls what lies out of its view.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "scenes/sceneryInstances.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr size_t kBoxTriangles = 12;

TEST(sceneryInstancesTest, MergesEachMaterialsPiecesByTheGroundTheyStandIn) {
    struct piece {
        glm::vec3 position;
        int material;  // 0 or 1
    };
    // Two stretches of a course 200 m apart; the second material only in the first.
    const piece pieces[] = {{{-6.f, 0.f, 2.f}, 0},   {{6.f, 0.f, 9.f}, 0},
                            {{5.f, 0.f, 14.f}, 1},   {{-6.f, 0.f, 202.f}, 0},
                            {{-4.f, 3.f, 205.f}, 0}, {{-6.f, 0.f, 208.f}, 0}};
    // Triangles of each merged mesh, by material, ordered by where it stands along the course.
    const std::vector<size_t> expected[] = {{2 * kBoxTriangles, 3 * kBoxTriangles},
                                            {kBoxTriangles}};

    eng::World world;
    const std::shared_ptr<eng::Material> materials[] = {eng::Material::Lit(glm::vec4(1.f)),
                                                        eng::Material::Lit(glm::vec4(0.5f))};
    auto* scenery = eng::GameObject::Create("Scenery")->AddComponent<kestrel::sceneryInstances>();
    for (const piece& p : pieces)
        scenery->Add(eng::Primitives::Box(), materials[p.material], p.position,
                     glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(1.f));
    world.Step(kFrame);

    std::map<const eng::Material*, std::map<float, size_t>> merged;
    for (eng::Transform* child : scenery->transform().children()) {
        const auto* renderer = child->gameObject().GetComponent<eng::MeshRenderer>();
        ASSERT_TRUE(renderer);
        EXPECT_TRUE(renderer->isStatic) << "its shadow belongs in the cached map";
        const eng::Bounds& bounds = renderer->mesh->bounds();
        merged[renderer->material.get()][bounds.center().z] = renderer->mesh->vertices().size() / 3;
    }
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        std::vector<size_t> triangles;
        for (const auto& [along, count] : merged[materials[m].get()]) triangles.push_back(count);
        EXPECT_EQ(triangles, expected[m]);
    }
}

}  // namespace
