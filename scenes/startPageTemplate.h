#pragma once
// The start page of a level scene: the title, the character arrows, the skins, leaderboard
// and settings buttons, the room for the upgrade shop, and the start button with the lock
// badge that takes its place while the chosen character is closed.
namespace eng {
class Transform;
}

namespace kestrel {

class startPageUI;

class startPageTemplate {
  public:
    static constexpr const char* kSettingsButton = "Settings Button";

    static startPageUI* Build(eng::Transform& canvas);
};

}  // namespace kestrel
