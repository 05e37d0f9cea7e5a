#pragma once
// The quit question ("Prefabs/UI/QuitQuestionPfb"): a dimmed backdrop and a small sheet asking
// to leave the game, with QUIT and CANCEL, on its own canvas above every other screen.
namespace kestrel {

class quitQuestionTemplate {
  public:
    // Above the pages and the screens opened over them.
    static constexpr int kSortingOrder = 110;
    static constexpr const char* kQuitButton = "Quit Button";
    static constexpr const char* kCancelButton = "Quit Cancel Button";

    static void Register();
};

}  // namespace kestrel
