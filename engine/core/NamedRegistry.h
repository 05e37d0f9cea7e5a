#pragma once
// Builders (or any values) kept by name for the life of the program.
#include <map>
#include <string>
#include <string_view>

namespace eng {

template <class Value>
class NamedRegistry {
  public:
    void Add(std::string name, Value value) { entries_[std::move(name)] = std::move(value); }
    // Null when nothing has that name.
    const Value* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    void Clear() { entries_.clear(); }

  private:
    std::map<std::string, Value, std::less<>> entries_;
};

}  // namespace eng
