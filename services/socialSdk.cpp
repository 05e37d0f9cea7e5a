/*
 * Uses one owning slot for both calls; Install destroys the previous SDK, ending references from
 * earlier Get calls.
 */
#include "services/socialSdk.h"

#include "services/localSocialSdk.h"
#include "services/sdkSlot.h"

namespace kestrel {

socialSdk& socialSdk::Get() { return sdkSlot<socialSdk>::GetOr<localSocialSdk>(); }

void socialSdk::Install(std::unique_ptr<socialSdk> sdk) { sdkSlot<socialSdk>::Set(std::move(sdk)); }

}  // namespace kestrel
