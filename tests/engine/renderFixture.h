#pragma once
// A world with the 3D renderer drawing into an offscreen window, and pixel reading.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"

class RenderFixture : public ::testing::Test {
  protected:
    using Rgba = std::array<int, 4>;

    void SetUp() override {
        eng::RenderSettings::Reset();
        eng::ShaderGlobals::Get().Clear();
        window = eng::Window::Open();
        ASSERT_NE(window, nullptr) << "the offscreen GL window does not open";
        world = std::make_unique<eng::World>();
        renderer = &world->GetOrCreateSystem<eng::Renderer>();
    }
    void TearDown() override {
        world.reset();
        window.reset();
        eng::ShaderGlobals::Get().Clear();
    }
    // Steps one frame and reads it back.
    void Frame() {
        world->Step(1.f / 60.f);
        window->ReadPixels(pixels);
    }
    // At a point of the frame, in 0..1 from the top left.
    Rgba At(float x, float y) const {
        const glm::ivec2 size = window->drawableSize();
        const int px = std::min(static_cast<int>(x * size.x), size.x - 1);
        const int py = std::min(static_cast<int>(y * size.y), size.y - 1);
        const size_t i = (static_cast<size_t>(py) * size.x + px) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    static int Brightness(const Rgba& c) { return c[0] + c[1] + c[2]; }

    std::unique_ptr<eng::Window> window;  // outlives the world
    std::unique_ptr<eng::World> world;
    eng::Renderer* renderer = nullptr;
    std::vector<uint8_t> pixels;
};
