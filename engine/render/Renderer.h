#pragma once
// The 3D renderer: an engine system (order 100, before the UI at 200) that draws every active
// Camera each frame in Render(): the sun's shadow maps (drawn from the faces turned away from
// the sun, so an open single-sided surface such as the ground casts no shadow unless its
// material is double-sided; the static renderers' map only when they or the sun changed, the
// moving ones' around them), opaque renderers (batched into instanced draws by mesh and
// material; of a mesh in sections, such as a landscape, the sections in view), the sky where they
// left the far plane, transparent and additive ones back to front, Graphics requests and particles;
// a frame drawn at a lower resolution or multisampled is then blitted into the window's framebuffer
// at full size, or graded into it by the post pass. Get it with
// World::GetOrCreateSystem<Renderer>(). Without a window (headless) it draws nothing and only drops
// the frame's Graphics requests.
//
// GL state it leaves for systems drawing after it: framebuffer 0 bound with a viewport over
// the whole drawable, depth test, face culling and scissor test off, alpha blending on
// (SRC_ALPHA, ONE_MINUS_SRC_ALPHA), no program or vertex array bound.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/core/System.h"
#include "engine/render/RenderPreset.h"
#include "engine/render/Texture.h"

namespace eng {

class GameObject;

class Renderer : public System {
  public:
    struct Stats {
        int cameras = 0;
        int batches = 0;           // draw calls of meshes in camera passes
        int shadowBatches = 0;     // draw calls into the shadow map
        int groundLitBatches = 0;  // of batches, those reading the baked ground light map
        int instances = 0;         // meshes drawn in camera passes
        int particles = 0;
        long triangles = 0;        // of meshes in camera passes, instances counted
        long shadowTriangles = 0;  // into the shadow maps
        int coveredRows = 0;       // of the drawable, left out of the camera passes
    };
    // How an icon looks at its model.
    struct IconView {
        glm::vec3 direction{-0.45f, -0.35f, -1.f};  // the camera's view direction
        float fieldOfView = 30.f;
        glm::vec4 background{0.f};  // transparent
    };

    Renderer();
    ~Renderer() override;

    int order() const override { return 100; }
    void Render() override;
    // Puts the scene's light and air (RenderSettings) back to the defaults.
    void SceneUnloaded() override;

    // Switches at once (from the next frame drawn). Starts at RenderPreset::Medium().
    void SetPreset(std::shared_ptr<const RenderPreset> preset);
    const std::shared_ptr<const RenderPreset>& preset() const { return preset_; }

    // Draws the model's renderers (active or not: icon models are usually kept hidden) into a
    // new size x size texture with a transparent background, framed to fit. Top row first,
    // like every Texture. Without a window the texture stays transparent.
    std::shared_ptr<Texture> RenderIcon(GameObject& model, int size, const IconView& view);
    std::shared_ptr<Texture> RenderIcon(GameObject& model, int size) {
        return RenderIcon(model, size, IconView{});
    }

    // Rows at the bottom of the drawable that something opaque drawn after this pass hides in
    // this frame (an ad banner): the camera passes leave them out, so no pixel there is
    // shaded. Forgotten after each Render, so whatever covers them says so every frame.
    void CoverBottomRows(int rows);

    const Stats& lastFrame() const { return stats_; }

  private:
    struct Gpu;
    std::shared_ptr<const RenderPreset> preset_;
    std::unique_ptr<Gpu> gpu_;
    Stats stats_;
    int coveredRows_ = 0;
};

}  // namespace eng
