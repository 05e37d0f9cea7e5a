#pragma once
// Every live instance of a component type, in creation order, for the renderer to walk.
#include <algorithm>
#include <vector>

namespace eng {

template <class T>
class InstanceList {
  public:
    static const std::vector<T*>& All() { return List(); }
    static void Add(T* item) { List().push_back(item); }
    static void Remove(T* item) {
        auto& list = List();
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

  private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace eng
