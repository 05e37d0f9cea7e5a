/*
 * Maps asset names to JSON files under one root folder, parses them, and owns the record cache
 * that Load in the header fills and searches. The root and the cache are process-wide. LoadJson
 * reads the disk on each call; it is Load that avoids a second read.
 */
#include "engine/assets/Assets.h"

#include "engine/io/Files.h"

namespace eng {

namespace {
std::filesystem::path root = "assets";
}

void Assets::SetRoot(std::filesystem::path r) {
    // Setting the current root again keeps the cache. A new root must empty it, because keys hold
    // name and type but no folder, so old records would answer for the new one.
    if (r == root) return;
    root = std::move(r);
    Cache().clear();
}

const std::filesystem::path& Assets::Root() { return root; }

std::filesystem::path Assets::PathOf(std::string_view name) {
    return root / (std::string(name) + ".json");
}

Result<nlohmann::json> Assets::LoadJson(std::string_view name) {
    using Failed = Result<nlohmann::json>;
    const auto path = PathOf(name);
    const std::string asset = "asset '" + std::string(name) + "' ";
    const Files::ReadResult read = Files::Read(path, Files::kReadLimit);
    if (read.status == Files::ReadResult::Status::missing)
        return Failed::Failure(asset + "not found at " + path.string());
    if (!read.ok()) return Failed::Failure(asset + read.problem + ": " + path.string());
    // With exceptions off, bad text yields a discarded value, tested next.
    auto json = nlohmann::json::parse(read.text, nullptr, false);
    if (json.is_discarded()) return Failed::Failure(asset + "is not valid JSON: " + path.string());
    return json;
}

std::map<Assets::Key, std::shared_ptr<const void>, Assets::KeyOrder>& Assets::Cache() {
    static std::map<Key, std::shared_ptr<const void>, KeyOrder> cache;
    return cache;
}

int Assets::UnloadUnused() {
    int count = 0;
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means the cache holds the last reference.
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
