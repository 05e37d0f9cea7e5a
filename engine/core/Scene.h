#pragma once
// The objects of one loaded scene. The world keeps the active scene and an app-wide scene
// whose objects survive scene loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    // First active object with that name, at any depth, or null.
    GameObject* Find(std::string_view name) const;
    // Objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    size_t objectCount() const { return objects_.size(); }

  private:
    friend class World;
    friend class GameObject;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace eng
