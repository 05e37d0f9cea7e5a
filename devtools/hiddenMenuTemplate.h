#pragma once
// The tester's overlay as a template: its canvas on top of every page, the hidden button (an
// invisible 44 x 44 square in the screen's top-right corner, clear of every page's buttons),
// the panel, and the pointer hand's template. The start-up scene makes one when registered.
namespace kestrel {

class hiddenMenuTemplate {
  public:
    static constexpr const char* kHand = "Prefabs/UI/PointerHand";
    static constexpr int kSortingOrder = 1000;
    static void Register();
};

}  // namespace kestrel
