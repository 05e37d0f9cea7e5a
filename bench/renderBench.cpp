// Frames of a course-sized scene (about 300 meshes of a few shapes and colours, sun shadows)
// offscreen at 540 x 960 under each render preset, with and without a canvas of 40 widgets,
// side by side with an empty frame (clear and present) in the same run. "x_empty" is a
// frame's time over the empty frame's; "news" counts operator new calls per frame (the
// driver's C mallocs are not seen, its C++ shader compiler's are). Every frame ends with glFinish,
// so the software rasteriser's work is inside the measured time.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <glm/ext/matrix_transform.hpp>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/allocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
double emptyFrameSeconds = 0.0;

std::unique_ptr<eng::Window> OpenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::WindowOptions options;
    options.vsync = false;
    return eng::Window::Open(options);
}

// combine: the props of each colour merged into one static mesh (Mesh::Combine).
void BuildCourse(bool combine) {
    eng::GameObject* camera = eng::GameObject::Create("Camera");
    camera->transform().SetLocalPosition({0.f, 7.f, -12.f});
    camera->transform().LookAt({0.f, 0.f, 12.f});
    camera->AddComponent<eng::Camera>();
    eng::GameObject* sun = eng::GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<eng::Light>();
    eng::GameObject::Create("Post")->AddComponent<eng::PostProcessVolume>();

    auto place = [](const std::shared_ptr<eng::Mesh>& mesh, std::shared_ptr<eng::Material> material,
                    glm::vec3 at, glm::vec3 scale) {
        eng::GameObject* go = eng::GameObject::Create("Prop");
        go->transform().SetLocalPosition(at);
        go->transform().SetLocalScale(scale);
        go->AddComponent<eng::MeshRenderer>(mesh, std::move(material));
    };
    place(eng::Primitives::Plane(), eng::Material::Lit({0.45f, 0.8f, 0.35f, 1.f}), {0.f, 0.f, 40.f},
          {60.f, 1.f, 120.f});
    const std::shared_ptr<eng::Mesh> shapes[] = {eng::Primitives::Box(), eng::Primitives::Cone(),
                                                 eng::Primitives::Sphere(),
                                                 eng::Primitives::Cylinder()};
    std::shared_ptr<eng::Material> paints[6];
    for (int i = 0; i < 6; ++i)
        paints[i] = eng::Material::Lit({0.3f + 0.1f * i, 0.9f - 0.1f * i, 0.5f, 1.f});
    std::vector<eng::Mesh::Part> parts[6];
    for (int i = 0; i < 299; ++i) {
        const float side = (i % 2 ? 1.f : -1.f) * (3.f + static_cast<float>(i % 7));
        const glm::vec3 at{side, 0.6f, -4.f + 0.3f * i}, scale{0.8f, 1.2f + 0.1f * (i % 5), 0.8f};
        if (combine)
            parts[i % 6].push_back(
                {shapes[i % 4].get(), glm::scale(glm::translate(glm::mat4(1.f), at), scale)});
        else
            place(shapes[i % 4], paints[i % 6], at, scale);
    }
    if (combine)
        for (int i = 0; i < 6; ++i)
            place(eng::Mesh::Combine(parts[i]), paints[i], {}, glm::vec3(1.f));
}

int BuildCanvas() {
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    int widgets = 0;
    for (int i = 0; i < 40; ++i) {
        auto& rt = eng::RectTransform::Of(*eng::GameObject::Create("Widget", &canvas->transform()));
        const glm::vec2 anchor{0.1f + 0.2f * (i % 5), 0.06f + 0.12f * (i / 5)};
        rt.Place(anchor, anchor, {0.5f, 0.5f}, {0.f, 0.f}, {180.f, 120.f});
        if (i % 4 == 3) {
            auto* text = rt.gameObject().AddComponent<eng::Text>();
            text->SetText("LEVEL " + std::to_string(i));
            text->SetFontSize(44.f);
        } else {
            auto* image = rt.gameObject().AddComponent<eng::Image>();
            image->SetColor({0.95f, 0.95f, 1.f, 0.9f});
            image->SetCornerRadius(30.f);
        }
        ++widgets;
    }
    return widgets;
}

// Seconds per frame, on average.
double RunFrames(benchmark::State& state, eng::World& world, eng::Window& window) {
    const long allocationsBefore = allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Step(kFrame);
        window.Present();
        glFinish();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["news"] =
        benchmark::Counter(static_cast<double>(allocations.load() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
    return state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0.0;
}

void EmptyFrame(benchmark::State& state) {
    eng::LogCapture quiet;
    auto window = OpenWindow();
    if (!window) return state.SkipWithError("no offscreen window");
    eng::World world;
    world.GetOrCreateSystem<eng::Renderer>();
    emptyFrameSeconds = RunFrames(state, world, *window);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: preset (0 Low, 1 Medium, 2 High), whether the canvas is on top, and whether the
// props are combined into one mesh per colour.
void CourseFrame(benchmark::State& state) {
    eng::LogCapture quiet;
    auto window = OpenWindow();
    if (!window) return state.SkipWithError("no offscreen window");
    eng::World world;
    auto& renderer = world.GetOrCreateSystem<eng::Renderer>();
    const std::shared_ptr<const eng::RenderPreset> presets[] = {
        eng::RenderPreset::Low(), eng::RenderPreset::Medium(), eng::RenderPreset::High()};
    renderer.SetPreset(presets[state.range(0)]);
    BuildCourse(state.range(2) != 0);
    const int widgets = state.range(1) ? BuildCanvas() : 0;
    // Shaders built, meshes uploaded and the driver's own shader variants compiled before the
    // measured frames.
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    const double seconds = RunFrames(state, world, *window);
    state.SetLabel(renderer.preset()->name + (widgets ? " + canvas" : "") +
                   (state.range(2) ? " combined" : ""));
    if (emptyFrameSeconds > 0.0) state.counters["x_empty"] = seconds / emptyFrameSeconds;
    state.counters["batches"] = renderer.lastFrame().batches;
    state.counters["meshes"] = renderer.lastFrame().instances;
    state.counters["widgets"] = widgets;
}
BENCHMARK(CourseFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
