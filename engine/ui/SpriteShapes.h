#pragma once
// Sprites drawn in code: white shapes on transparent pixels (tint them with the image's
// colour), antialiased from signed distances, and colour gradients. Each call makes a new
// texture; keep the sprite and share it between images.
#include <glm/vec4.hpp>
#include <memory>

namespace eng {

class Sprite;

class SpriteShapes {
  public:
    enum class Icon {
        Play,
        Left,
        Right,
        Up,
        Down,
        Star,
        Check,
        Cross,
        Plus,
        Minus,
        Lock,
        Coin,
        Video,
        Gear,
        Pause,
    };

    static std::shared_ptr<Sprite> Circle(int diameter);
    static std::shared_ptr<Sprite> RoundedRect(int width, int height, float radius);
    // Top colour to bottom colour (or left to right when horizontal).
    static std::shared_ptr<Sprite> Gradient(int width, int height, const glm::vec4& from,
                                            const glm::vec4& to, bool horizontal = false);
    // A square icon of that many pixels.
    static std::shared_ptr<Sprite> MakeIcon(Icon icon, int size = 128);
};

}  // namespace eng
