#pragma once
// "Render Test": a small course corner that shows every part of the renderer at once (sky,
// fog, sun and soft shadows, flat-shaded shapes, water, lava, particles, instanced posts, a
// landscape and the post effect). Open it with --scene "Render Test".
namespace kestrel {

class renderTestScene {
  public:
    static constexpr const char* kName = "Render Test";
    // The tester graphics menu shown over the scene when its template is registered.
    static constexpr const char* kGraphicsMenu = "Prefabs/UI/GraphicsMenu";
    static void Build();
};

}  // namespace kestrel
