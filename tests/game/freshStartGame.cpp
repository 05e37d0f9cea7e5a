// Game tests start each case as a new process would: the engine's registries and the
// game's hooks as they are before the app sets them, and the default player settings.
#include "devtools/autopilot.h"
#include "game/playerSettings.h"
#include "services/SDKInit.h"
#include "tests/common/freshStart.h"

namespace {
const bool installed = freshStart::Install([] {
    kestrel::autopilot::UseInLevels(false);
    kestrel::autopilot::style = kestrel::autopilot::Style::good;
    kestrel::playerSettings::Use({});
    // A case that hid the game and never showed it again leaves its saved time scale behind.
    (void)kestrel::SDKInit::TakeTimeScaleBeforeHide();
});
}  // namespace
