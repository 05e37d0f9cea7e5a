/*
 * Sends an address to the opener set, whose answer is final, or through SDL when none is.
 */
#include "engine/platform/WebBrowser.h"

#include <SDL2/SDL.h>

#include <utility>

#include "engine/core/Log.h"

namespace eng {

namespace {
WebBrowser::Opener& Replacement() {
    // Built on first use, so SetOpener works even during static initialisation.
    static WebBrowser::Opener opener;
    return opener;
}
}  // namespace

bool WebBrowser::Open(const std::string& url) {
    if (Replacement()) return Replacement()(url);
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    LogWarning("could not open " + url + ": " + SDL_GetError());
    return false;
}

void WebBrowser::SetOpener(Opener opener) { Replacement() = std::move(opener); }

}  // namespace eng
