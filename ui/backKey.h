#pragma once
// The back key (Escape on a desktop, a phone's back button) as a phone player expects it: it
// closes what lies on top, one thing per press: the quit question (as CANCEL), a full-screen
// ad once it may be closed, the leaderboard, the settings page, the pause page (as RESUME),
// the win page's character and chest pages and the win page itself (each through its own way
// on, when it offers one), the lose page (as RESTART) and the skins panel. On the start page,
// and over the first start's privacy window, it asks whether to quit. In a running race it
// pauses. Elsewhere (the countdown, the finish run-up) it does nothing. One per scene with pages.
#include "engine/core/Behaviour.h"

namespace kestrel {

class backKey : public eng::Behaviour {
  public:
    // What one press does, from the top-most thing on the screen down.
    static void Press();

    void Update() override;
};

}  // namespace kestrel
