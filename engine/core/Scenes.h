#pragma once
// Scene builders by name. A builder creates the scene's objects in the active scene.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Scenes {
  public:
    using Builder = std::function<void()>;
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static const Builder* Find(std::string_view name);
    // Forgets every builder, so a test starts from none.
    static void Clear();
    // Replaces the active scene at the end of this frame. False for an unknown name: a warning
    // naming it is logged, the current scene stays, and the caller says what the player sees.
    [[nodiscard]] static bool Load(std::string name);
    static const std::string& ActiveName();
    // Moves a root object (with its children) into the app-wide scene that survives loads.
    static void DontDestroyOnLoad(GameObject* object);
};

}  // namespace eng
