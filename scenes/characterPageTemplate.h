#pragma once
// The character unlock page: the next character's icon on a card, dark behind a radial fill
// of the player's progress towards it, the percentage, and the next button; in the unlocked
// state rays behind the icon, a check badge and the go button.
namespace eng {
class Transform;
}

namespace kestrel {

class characterOpenUI;

class characterPageTemplate {
  public:
    static characterOpenUI* Build(eng::Transform& canvas);
};

}  // namespace kestrel
