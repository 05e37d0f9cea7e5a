/*
 * Get and Install work on one shared slot, with localAnalytics as the fallback; Shutdown flushes
 * buffered events only if the slot holds an SDK.
 */
#include "services/analyticsSdk.h"

#include "services/localAnalytics.h"
#include "services/sdkSlot.h"

namespace kestrel {

analyticsSdk& analyticsSdk::Get() { return sdkSlot<analyticsSdk>::GetOr<localAnalytics>(); }

void analyticsSdk::Install(std::unique_ptr<analyticsSdk> sdk) {
    sdkSlot<analyticsSdk>::Set(std::move(sdk));
}

void analyticsSdk::Shutdown() {
    if (analyticsSdk* sdk = sdkSlot<analyticsSdk>::Current()) sdk->SendBufferedEvents();
}

}  // namespace kestrel
