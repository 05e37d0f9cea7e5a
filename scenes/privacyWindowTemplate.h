#pragma once
// The privacy window of the loading screen: a dimmed screen with a card that says what the
// game keeps, a link to the privacy policy and an accept button.
namespace eng {
class GameObject;
}

namespace kestrel {

class privacyWindowUI;

class privacyWindowTemplate {
  public:
    static constexpr const char* kCard = "Card";
    static constexpr const char* kAcceptButton = "Accept Button";
    // Builds the window into that (full-screen) object.
    static privacyWindowUI* Build(eng::GameObject& window);
};

}  // namespace kestrel
