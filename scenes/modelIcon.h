#pragma once
// Icons drawn from the real models: the named templates built together under one hidden
// object, rendered into a square sprite seen along `view`, and put away. Without a GL
// context the sprite is blank. With a cache folder set, the icons drawn are kept in
// "icons.cache" there (see eng::BlobCache), keyed by this build of the game and the driver,
// and a later run takes them from the file instead of drawing them.
#include <filesystem>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <memory>
#include <string>

namespace eng {
class Sprite;
}

namespace kestrel {

class modelIcon {
  public:
    static constexpr int kPixels = 192;

    static std::shared_ptr<eng::Sprite> Render(std::initializer_list<std::string> templates,
                                               glm::vec3 view, int pixels = kPixels);

    // Where the icons are kept; empty: nowhere (the default). The file is read on another
    // thread from here (or from the first icon, when no window was open yet); the first icon
    // waits for it.
    static void UseCacheFolder(const std::filesystem::path& folder);
    // Writes the cache file (in the background) when it lacks icons drawn since.
    static void SaveCache();
    // Icons drawn and icons taken from the file in this process so far.
    static int drawnCount();
    static int keptCount();
};

}  // namespace kestrel
