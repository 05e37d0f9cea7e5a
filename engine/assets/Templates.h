#pragma once
// Templates ("prefabs"): builder functions registered by name and instantiated by name.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Transform;

class Templates {
  public:
    // The builder creates the template's object tree under parent (or at the scene root) and
    // returns its root.
    using Builder = std::function<GameObject*(Transform* parent)>;
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // Forgets every builder, so a test starts from none.
    static void Clear();
    // Builds a new copy; Awake of its components runs once the whole tree is built. Unknown
    // names log a warning and give null.
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
};

}  // namespace eng
