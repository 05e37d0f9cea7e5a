#include "engine/platform/Network.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#elif __has_include(<ifaddrs.h>)
#include <ifaddrs.h>
#include <net/if.h>
#define ENG_HAS_IFADDRS 1
#endif

namespace eng {

bool Network::Reachable() {
#ifdef __EMSCRIPTEN__
    // The browser knows; node (the test runs) has no navigator.
    return EM_ASM_INT(return typeof navigator == 'undefined' || navigator.onLine ? 1 : 0;) != 0;
#elif defined(ENG_HAS_IFADDRS)
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return reachable;
#else
    // A platform without interface lists: assume the connection the game was installed over.
    return true;
#endif
}

}  // namespace eng
