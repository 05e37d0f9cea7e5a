/*
 * Get and Install share one slot for the plug-in; controllerHaptics fills in when none has been
 * installed.
 */
#include "services/hapticPlugin.h"

#include "services/controllerHaptics.h"
#include "services/sdkSlot.h"

namespace kestrel {

hapticPlugin& hapticPlugin::Get() { return sdkSlot<hapticPlugin>::GetOr<controllerHaptics>(); }

void hapticPlugin::Install(std::unique_ptr<hapticPlugin> plugin) {
    sdkSlot<hapticPlugin>::Set(std::move(plugin));
}

}  // namespace kestrel
