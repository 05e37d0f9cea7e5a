#pragma once
// The graphics settings page (three presets, landscape, post effects, confirm and close) and,
// for test scenes, a canvas with a GRAPHICS button that opens it.
#include "engine/core/Transform.h"

namespace eng {
class Button;
}  // namespace eng

namespace kestrel {

class mobileTestMenu;

class mobileTestMenuTemplate {
  public:
    static constexpr int kSortingOrder = 900;
    // The page, hidden, under parent (a canvas or a widget filling one). It finds what it
    // switches when opened through OpenInActiveScene.
    static mobileTestMenu* BuildPage(eng::Transform& parent);
    // Binds what the page switches to the active scene's landscape and post-processing layer
    // when its bindings are gone (a page that outlives its scene), then opens the page.
    static void OpenInActiveScene(mobileTestMenu& menu);
    // Builds a page under pageParent that the button opens in the active scene.
    static void Opens(eng::Button& button, eng::Transform& pageParent);
    static void Register();

  private:
    static void Bind(mobileTestMenu& menu);
};

}  // namespace kestrel
