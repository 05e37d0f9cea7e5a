#pragma once
// Designer data by name: assets/NAME.json read into a record type, cached while in use.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Result.h"

namespace eng {

class Assets {
  public:
    // A new root drops the records cached from the old one.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    static std::filesystem::path PathOf(std::string_view name);

    // The parsed file, or why not (naming the file) when it is missing, unreadable or not
    // valid JSON. Logs nothing.
    static Result<nlohmann::json> LoadJson(std::string_view name);

    // The record read from assets/NAME.json; null (with a warning) when the file is missing or
    // unreadable. Fields that are wrong keep the record's defaults and are logged as warnings.
    template <JsonRecord T>
    [[nodiscard]] static std::shared_ptr<const T> Load(std::string_view name) {
        const std::pair<std::string_view, std::type_index> key{name, typeid(T)};
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end())
            return std::static_pointer_cast<const T>(it->second);
        auto json = LoadJson(name);
        if (!json) {
            LogWarning(json.problem());
            return nullptr;
        }
        auto record = std::make_shared<T>();
        JsonReader reader(*json, PathOf(name).filename().string());
        record->Read(reader);
        LogProblems(reader.problems());
        cache[Key{std::string(name), key.second}] = record;
        return record;
    }

    // Drops cached records nobody holds any more; returns how many.
    static int UnloadUnused();

  private:
    using Key = std::pair<std::string, std::type_index>;
    // Orders keys as std::pair does and finds one by a view of its name, so a lookup of a
    // cached record allocates nothing.
    struct KeyOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const std::string_view left = a.first, right = b.first;
            return left < right || (left == right && a.second < b.second);
        }
    };
    static std::map<Key, std::shared_ptr<const void>, KeyOrder>& Cache();
};

}  // namespace eng
