#pragma once
// Templates ("prefabs"): builder functions registered by name and instantiated by name.
//
// A name nobody registered, or a template without the component the caller needs, is one
// warning naming both and a null result; the caller handles null (ARCHITECTURE.md, "Missing
// templates and components").
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/GameObject.h"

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
    [[nodiscard]] static GameObject* Instantiate(std::string_view name,
                                                 Transform* parent = nullptr);
    // For a part only some builds register (the tester tools): null, and no warning, when
    // nobody registered it.
    static GameObject* InstantiateIfRegistered(std::string_view name, Transform* parent = nullptr);
    // Instantiate for the T on the template's root. A copy without one is destroyed again with
    // a warning naming the template and T, and gives null.
    template <class T>
    [[nodiscard]] static T* InstantiateWith(std::string_view name, Transform* parent = nullptr) {
        GameObject* root = Instantiate(name, parent);
        if (!root) return nullptr;
        if (T* found = root->GetComponent<T>()) return found;
        Discard(*root, name, typeid(T));
        return nullptr;
    }

  private:
    static void Discard(GameObject& root, std::string_view name, const std::type_info& wanted);
};

}  // namespace eng
