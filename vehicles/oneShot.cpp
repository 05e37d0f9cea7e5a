#include "vehicles/oneShot.h"

namespace kestrel {

void oneShot::Start() { StartCoroutine(DestroyLater()); }

eng::Routine oneShot::DestroyLater() {
    co_await eng::WaitSeconds{kLifetime};
    eng::Destroy(&gameObject());
}

}  // namespace kestrel
