#pragma once
// Every page of a level scene on one screen canvas, held by a uiManager: HUD, start page,
// mode buttons, tap gauge, lose page, win page and the pages it opens, the pause, in drawing
// order. The level scene adds uiManager::SetStartValues to its start-up actions.
namespace kestrel {

class uiManager;

class levelPages {
  public:
    static uiManager* Build();
};

}  // namespace kestrel
