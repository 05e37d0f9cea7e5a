// A race HUD sized canvas of about 40 widgets (top strip with texts and a progress bar, mode
// buttons with icons and labels, a grid of skin cells, a radial gauge): its CPU frame
// headless, a tap on a button, and the GL frame offscreen next to an empty frame (clear and
// present) in the same run, with what the canvas pass draws ("pixels", "draws", "vertices") and
// sends to the GPU ("upload_bytes", the last frame's). A still canvas uploads nothing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/uiCounters.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Hud {
    eng::Text* money = nullptr;
    eng::Image* progress = nullptr;
    eng::Image* gauge = nullptr;
    eng::Button* modeButton = nullptr;
    int widgets = 0;
};

Hud BuildHud() {
    using eng::Widgets;
    Hud hud;
    eng::Transform& root = Widgets::MakeCanvas()->transform();
    const glm::vec2 top{0.5f, 1.f}, bottom{0.5f, 0.f}, left{0.f, 0.5f}, right{1.f, 0.5f};
    const glm::vec4 panel{0.1f, 0.12f, 0.2f, 0.85f}, gold{1.f, 0.8f, 0.2f, 1.f};

    eng::Transform& s =
        Widgets::MakeImage(root, "strip", {top, {0, -90}, {1040, 140}}, panel, 40)->transform();
    Widgets::MakeImage(s, "coin", {left, {70, 0}, {80, 80}}, gold, 40);
    hud.money = Widgets::MakeText(s, "money", {left, {220, 0}, {200, 80}}, "1250", 56);
    const eng::Place bar{.position = {60, 0}, .size = {420, 36}};
    Widgets::MakeImage(s, "bar back", bar, {0, 0, 0, 0.5f}, 18);
    hud.progress = Widgets::MakeImage(s, "bar", bar, {0.3f, 0.9f, 0.4f, 1}, 18);
    hud.progress->SetFill(eng::Image::FillMethod::Horizontal);
    for (const char* dash : {"dash1", "dash2", "dash3"})
        Widgets::MakeImage(s, dash, {.position = {0, 30}, .size = {24, 24}}, {1, 1, 1, 1}, 12);
    Widgets::MakeText(s, "level", {right, {-90, 0}, {140, 80}}, "LEVEL 7", 44);

    for (int i = 0; i < 3; ++i) {
        eng::Button* button =
            Widgets::MakeButton(root, "mode", {bottom, {-330.f + 330.f * i, 200}, {280, 280}},
                                {0.95f, 0.95f, 1, 1}, 60);
        if (!hud.modeButton) hud.modeButton = button;
        Widgets::MakeImage(button->transform(), "icon", {.position = {0, 30}, .size = {140, 140}},
                           {0.2f, 0.5f, 1, 1}, 70);
        Widgets::MakeText(button->transform(), "label", {.position = {0, -90}, .size = {260, 60}},
                          "BIKE", 44);
    }
    for (int i = 0; i < 20; ++i)
        Widgets::MakeImage(
            root, "cell",
            {.position = {-390.f + 260.f * (i % 4), 600.f - 240.f * (i / 4)}, .size = {220, 220}},
            {0.8f, 0.8f, 0.85f, 1}, 30);
    hud.gauge =
        Widgets::MakeImage(root, "gauge", {.position = {0, -500}, .size = {300, 300}}, gold, 150);
    hud.gauge->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top);
    std::vector<eng::RectTransform*> rects;
    root.gameObject().GetComponentsInChildren(rects);
    hud.widgets = static_cast<int>(rects.size()) - 1;  // not the canvas itself
    return hud;
}

// Moves what a race moves every frame: the coin text, the bar and the gauge.
void Animate(Hud& hud, int frame) {
    const float t = static_cast<float>(frame % 120) / 120.f;
    hud.progress->SetFillAmount(t);
    hud.gauge->SetFillAmount(1.f - t);
    hud.money->SetText(std::to_string(1000 + frame % 500));
}

void CanvasFrameHeadless(benchmark::State& state) {
    eng::LogCapture quiet;
    eng::World world;
    Hud hud = BuildHud();
    auto& system = world.GetOrCreateSystem<eng::CanvasSystem>();
    int frame = 0;
    for (auto _ : state) {
        Animate(hud, ++frame);
        world.Step(kFrame);
        benchmark::DoNotOptimize(system.BuildMesh().vertices().size());
    }
    state.counters["widgets"] = hud.widgets;
}
BENCHMARK(CanvasFrameHeadless)->Unit(benchmark::kMicrosecond);

void CanvasTap(benchmark::State& state) {
    eng::LogCapture quiet;
    eng::World world;
    Hud hud = BuildHud();
    const glm::vec2 at = hud.modeButton->GetComponent<eng::RectTransform>()->screenCenter();
    for (auto _ : state) {
        eng::Input::InjectTap(at);
        world.Step(kFrame);
    }
}
BENCHMARK(CanvasTap)->Unit(benchmark::kMicrosecond);

enum class Scene { Empty, Still, Moving };

// Offscreen at 540 x 960; glFinish makes the GPU's share count.
void GlFrame(benchmark::State& state, Scene scene) {
    eng::LogCapture quiet;
    auto window = eng::Window::Open();
    if (!window) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    {
        eng::World world;
        Hud hud;
        if (scene != Scene::Empty) hud = BuildHud();
        int frame = 0;
        for (auto _ : state) {
            if (scene == Scene::Moving) Animate(hud, ++frame);
            glClearColor(0.3f, 0.5f, 0.8f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            world.Step(kFrame);
            window->Present();
            glFinish();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        const benchUi::Counts drawn =
            benchUi::Count(world.GetOrCreateSystem<eng::CanvasSystem>().lastMesh(),
                           glm::vec2(window->drawableSize()));
        state.counters["pixels"] = drawn.pixels;
        state.counters["draws"] = drawn.draws;
        state.counters["vertices"] = drawn.vertices;
        state.counters["upload_bytes"] =
            static_cast<double>(world.GetOrCreateSystem<eng::CanvasSystem>().lastUploadBytes());
    }
}
void EmptyFrameGl(benchmark::State& state) { GlFrame(state, Scene::Empty); }
void CanvasFrameGl(benchmark::State& state) { GlFrame(state, Scene::Moving); }
void StillCanvasFrameGl(benchmark::State& state) { GlFrame(state, Scene::Still); }
BENCHMARK(EmptyFrameGl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(CanvasFrameGl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(StillCanvasFrameGl)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

namespace {

// Cold start: the glyphs of a start page (digits, capitals, signs, in both styles) baked into
// the atlas on first use. Baked glyphs stay, so this runs once per process.
void BakeStartPageGlyphs(benchmark::State& state) {
    const std::string_view glyphs = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ$%:";
    for (auto _ : state)
        for (eng::Font::Style style : {eng::Font::Style::Regular, eng::Font::Style::Bold})
            for (char c : glyphs)
                benchmark::DoNotOptimize(eng::Font::Get(style)->GlyphFor(c).advance);
    state.counters["glyphs"] = static_cast<double>(glyphs.size() * 2);
}
BENCHMARK(BakeStartPageGlyphs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
