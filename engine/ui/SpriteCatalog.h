#pragma once
// Sprites by name ("Sprites/Skins/BikeRed"): builder functions registered by name, drawn on
// first use and shared after, like templates are for objects. A sprite drawn under one GL
// context is drawn again when another context has replaced it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Sprite;

class SpriteCatalog {
  public:
    using Builder = std::function<std::shared_ptr<Sprite>()>;
    // A second registration under a name replaces the first and forgets its drawn sprite.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // The shared sprite of that name; unknown names log a warning and give null.
    [[nodiscard]] static std::shared_ptr<Sprite> Get(std::string_view name);
};

}  // namespace eng
