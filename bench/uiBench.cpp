// A race HUD sized canvas of about 40 widgets (top strip with texts and a progress bar, mode
// buttons with icons and labels, a grid of skin cells, a radial gauge): its CPU frame
// headless, a tap on a button, and the GL frame offscreen next to an empty frame (clear and
// present) in the same run.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Hud {
    eng::Text* money = nullptr;
    eng::Image* progress = nullptr;
    eng::Image* gauge = nullptr;
    eng::Button* modeButton = nullptr;
    int widgets = 0;
};

eng::RectTransform& Add(Hud& hud, const char* name, eng::Transform& parent, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size) {
    ++hud.widgets;
    auto& rt = eng::RectTransform::Of(*eng::GameObject::Create(name, &parent));
    rt.Place(anchor, anchor, {0.5f, 0.5f}, position, size);
    return rt;
}

eng::Image* AddImage(Hud& hud, const char* name, eng::Transform& parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, glm::vec4 color, float radius) {
    auto* image =
        Add(hud, name, parent, anchor, position, size).gameObject().AddComponent<eng::Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return image;
}

eng::Text* AddText(Hud& hud, const char* name, eng::Transform& parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const char* text, float fontSize) {
    auto* label =
        Add(hud, name, parent, anchor, position, size).gameObject().AddComponent<eng::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetBold(true);
    return label;
}

Hud BuildHud() {
    Hud hud;
    auto* canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
    eng::Transform& root = canvas->transform();
    const glm::vec2 top{0.5f, 1.f}, bottom{0.5f, 0.f}, middle{0.5f, 0.5f};
    const glm::vec4 panel{0.1f, 0.12f, 0.2f, 0.85f}, gold{1.f, 0.8f, 0.2f, 1.f};

    auto* strip = AddImage(hud, "strip", root, top, {0, -90}, {1040, 140}, panel, 40);
    eng::Transform& s = strip->transform();
    AddImage(hud, "coin", s, {0, 0.5f}, {70, 0}, {80, 80}, gold, 40);
    hud.money = AddText(hud, "money", s, {0, 0.5f}, {220, 0}, {200, 80}, "1250", 56);
    AddImage(hud, "bar back", s, middle, {60, 0}, {420, 36}, {0, 0, 0, 0.5f}, 18);
    hud.progress = AddImage(hud, "bar", s, middle, {60, 0}, {420, 36}, {0.3f, 0.9f, 0.4f, 1}, 18);
    hud.progress->SetFill(eng::Image::FillMethod::Horizontal);
    for (const char* dash : {"dash1", "dash2", "dash3"})
        AddImage(hud, dash, s, middle, {0, 30}, {24, 24}, {1, 1, 1, 1}, 12);
    AddText(hud, "level", s, {1, 0.5f}, {-90, 0}, {140, 80}, "LEVEL 7", 44);

    for (int i = 0; i < 3; ++i) {
        auto* b = AddImage(hud, "mode", root, bottom, {-330.f + 330.f * i, 200}, {280, 280},
                           {0.95f, 0.95f, 1, 1}, 60);
        auto* button = b->gameObject().AddComponent<eng::Button>();
        if (!hud.modeButton) hud.modeButton = button;
        AddImage(hud, "icon", b->transform(), middle, {0, 30}, {140, 140}, {0.2f, 0.5f, 1, 1}, 70);
        AddText(hud, "label", b->transform(), middle, {0, -90}, {260, 60}, "BIKE", 44);
    }
    for (int i = 0; i < 20; ++i)
        AddImage(hud, "cell", root, middle, {-390.f + 260.f * (i % 4), 600.f - 240.f * (i / 4)},
                 {220, 220}, {0.8f, 0.8f, 0.85f, 1}, 30);
    hud.gauge = AddImage(hud, "gauge", root, middle, {0, -500}, {300, 300}, gold, 150);
    hud.gauge->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top);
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

// Offscreen at 540 x 960; glFinish makes the GPU's share count.
void GlFrame(benchmark::State& state, bool withCanvas) {
    eng::LogCapture quiet;
    auto window = eng::Window::Open();
    if (!window) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    {
        eng::World world;
        Hud hud;
        if (withCanvas) hud = BuildHud();
        int frame = 0;
        for (auto _ : state) {
            if (withCanvas) Animate(hud, ++frame);
            glClearColor(0.3f, 0.5f, 0.8f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            world.Step(kFrame);
            window->Present();
            glFinish();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    }
}
void EmptyFrameGl(benchmark::State& state) { GlFrame(state, false); }
void CanvasFrameGl(benchmark::State& state) { GlFrame(state, true); }
BENCHMARK(EmptyFrameGl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(CanvasFrameGl)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
