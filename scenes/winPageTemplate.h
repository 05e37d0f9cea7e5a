#pragma once
// The win page: the "level complete" ribbon and the coin reward (first group), the needle
// dial with its ×3 / ×2 / ×3 zones and the chest on the chest side, the multiply and "no
// thanks" buttons (second group), and the fade that closes the page.
namespace eng {
class Transform;
}

namespace kestrel {

class winPageUI;

class winPageTemplate {
  public:
    static winPageUI* Build(eng::Transform& canvas);
};

}  // namespace kestrel
