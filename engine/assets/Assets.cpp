#include "engine/assets/Assets.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace eng {

namespace {
std::filesystem::path root = "assets";
}

void Assets::SetRoot(std::filesystem::path r) {
    if (r == root) return;
    root = std::move(r);
    Cache().clear();
}

const std::filesystem::path& Assets::Root() { return root; }

std::filesystem::path Assets::PathOf(std::string_view name) {
    return root / (std::string(name) + ".json");
}

std::optional<nlohmann::json> Assets::LoadJson(std::string_view name) {
    const auto path = PathOf(name);
    auto text = Files::ReadAll(path);
    if (!text) {
        LogWarning("asset '" + std::string(name) + "' not found at " + path.string());
        return std::nullopt;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        LogWarning("asset '" + std::string(name) + "' is not valid JSON: " + path.string());
        return std::nullopt;
    }
    return json;
}

std::map<Assets::Key, std::shared_ptr<const void>>& Assets::Cache() {
    static std::map<Key, std::shared_ptr<const void>> cache;
    return cache;
}

int Assets::UnloadUnused() {
    int count = 0;
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++count;
        } else {
            ++it;
        }
    }
    return count;
}

}  // namespace eng
