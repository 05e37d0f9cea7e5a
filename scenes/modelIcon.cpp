#include "scenes/modelIcon.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <system_error>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/BlobCache.h"
#include "engine/io/Files.h"
#include "engine/platform/Background.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace kestrel {

namespace {

constexpr const char* kCacheFile = "icons.cache";
// A few megabytes of pixels; anything far larger is not a cache of ours.
constexpr std::uintmax_t kMaxCacheFileBytes = std::uintmax_t{64} << 20;

// The cache file as read: its icons, or none and whether a file was there and refused.
struct readIcons {
    eng::BlobCache cache;
    bool refused = false;
};

struct keptIcons {
    std::filesystem::path folder;
    eng::BlobCache cache;
    uint64_t fileKey = 0;  // 0: not read yet, or nothing to key by
    std::future<readIcons> reading;
    int drawn = 0, kept = 0;
};

keptIcons& Kept() {
    static keptIcons icons;
    return icons;
}

// This build of the game: the running program's size and time of writing. Empty where there
// is no such file (the browser).
std::string BuildStamp() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const auto size = std::filesystem::file_size(exe, error);
    if (error) return {};
    const auto written = std::filesystem::last_write_time(exe, error);
    if (error) return {};
    // The clock's count may be wider than any to_string takes.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch());
    return exe.string() + " " + std::to_string(size) + " " +
           std::to_string(static_cast<long long>(ticks.count()));
}

// Any thread: megabytes of pixels, read while the first frames are drawn.
readIcons ReadCacheFile(const std::filesystem::path& path, uint64_t fileKey) {
    readIcons read;
    const eng::Files::ReadResult file = eng::Files::Read(path, kMaxCacheFileBytes);
    read.refused = file.status != eng::Files::ReadResult::Status::missing &&
                   (!file.ok() || !read.cache.Parse(file.text, fileKey));
    return read;
}

// Starts reading the folder's file, once there is a context and a build to key it by.
void StartReading(keptIcons& icons) {
    if (icons.folder.empty() || !eng::Window::HasContext()) return;
    const std::string build = BuildStamp();
    if (build.empty()) return;
    // The GL version and renderer: another driver may draw the models a little differently.
    icons.fileKey = eng::BlobCache::KeyOf({"icons", build, eng::Window::Current()->description()});
    icons.reading = eng::Background::Start([path = icons.folder / kCacheFile, key = icons.fileKey] {
        return ReadCacheFile(path, key);
    });
}

// The cache when icons can be kept: a folder, a context and a build to key by.
eng::BlobCache* Usable() {
    keptIcons& icons = Kept();
    if (icons.folder.empty() || !eng::Window::HasContext()) return nullptr;
    if (!icons.fileKey) StartReading(icons);
    if (!icons.fileKey) return nullptr;
    if (icons.reading.valid()) {
        readIcons read = icons.reading.get();
        icons.cache = std::move(read.cache);
        if (read.refused)
            eng::Log(std::string("icons: the icon cache ") + kCacheFile +
                     " is of another build or driver, or damaged; its icons are drawn anew");
    }
    return &icons.cache;
}

uint64_t IconKey(std::initializer_list<std::string> templates, glm::vec3 view, int pixels) {
    std::string what;
    for (const std::string& name : templates) what += name + '\n';
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%a %a %a %d", view.x, view.y, view.z, pixels);
    return eng::BlobCache::KeyOf({what, numbers});
}

size_t IconBytes(int pixels) { return static_cast<size_t>(pixels) * pixels * 4; }

// Pages make their icons while still hidden (the skins grid all of them): once the sprite has
// read its ink, the pixels go to the GPU instead of waiting there for a first draw.
std::shared_ptr<eng::Sprite> Uploaded(std::shared_ptr<eng::Sprite> sprite) {
    sprite->texture()->UploadNow();
    return sprite;
}

}  // namespace

std::shared_ptr<eng::Sprite> modelIcon::Render(std::initializer_list<std::string> templates,
                                               glm::vec3 view, int pixels) {
    eng::BlobCache* cache = Usable();
    const uint64_t key = cache ? IconKey(templates, view, pixels) : 0;
    if (const eng::BlobCache::Blob* blob = cache ? cache->Find(key) : nullptr) {
        if (blob->tag == static_cast<uint32_t>(pixels) && blob->bytes.size() == IconBytes(pixels)) {
            ++Kept().kept;
            // Made anew from the cache for a new context, like a drawn icon.
            const auto* texels = reinterpret_cast<const uint8_t*>(blob->bytes.data());
            const eng::Rect whole{{0.f, 0.f}, glm::vec2(static_cast<float>(pixels))};
            auto icon = Uploaded(std::make_shared<eng::Sprite>(
                std::make_shared<eng::Texture>(pixels, pixels, texels,
                                               eng::TextureOptions{.keepPixels = false}),
                whole, eng::Sprite::InkOf(texels, glm::ivec2(pixels), whole)));
            // On the GPU now, and still in the file for a later save.
            cache->Release(key);
            return icon;
        }
        cache->Remove(key);
    }
    eng::GameObject* model = eng::GameObject::Create("Icon Model");
    // A part that is not there is left out of the icon; Instantiate has named it.
    for (const std::string& name : templates)
        (void)eng::Templates::Instantiate(name, &model->transform());
    model->SetActive(false);
    eng::Renderer::IconView look;
    look.direction = view;
    auto& renderer = eng::World::Current().GetOrCreateSystem<eng::Renderer>();
    auto texture = renderer.RenderIcon(*model, pixels, look);
    eng::Destroy(model);
    ++Kept().drawn;
    const std::vector<uint8_t>& drawn = texture->pixels();
    if (cache && drawn.size() == IconBytes(pixels))
        cache->Add(key, {static_cast<uint32_t>(pixels), std::string(drawn.begin(), drawn.end())});
    return Uploaded(std::make_shared<eng::Sprite>(std::move(texture)));
}

void modelIcon::UseCacheFolder(const std::filesystem::path& folder) {
    keptIcons& icons = Kept();
    if (icons.reading.valid()) icons.reading.wait();  // an earlier folder's, not needed now
    icons.reading = {};
    icons.folder = folder;
    icons.cache = eng::BlobCache();
    icons.fileKey = 0;
    StartReading(icons);
}

void modelIcon::SaveCache() {
    keptIcons& icons = Kept();
    if (icons.folder.empty() || !icons.fileKey || !icons.cache.changed()) return;
    const std::filesystem::path path = icons.folder / kCacheFile;
    // The icons taken from the file let go of their pixels: the file still has them.
    const std::string read =
        icons.cache.hasReleased() ? eng::Files::Read(path, kMaxCacheFileBytes).text : std::string();
    eng::Files::WriteInBackground(path, icons.cache.Serialize(icons.fileKey, read));
    icons.cache.MarkSaved();
}

int modelIcon::drawnCount() { return Kept().drawn; }
int modelIcon::keptCount() { return Kept().kept; }

}  // namespace kestrel
