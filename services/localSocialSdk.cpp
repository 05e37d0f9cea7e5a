/*
 * Completes Init on the spot and forwards window changes to the stored hide callback, subscribing
 * once and unsubscribing on destruction.
 */
#include "services/localSocialSdk.h"

#include "engine/platform/Window.h"

namespace kestrel {

localSocialSdk::~localSocialSdk() {
    if (initialized_)
        eng::Window::OnShownChanged.Unsubscribe(this, &localSocialSdk::WindowShownChanged);
}

void localSocialSdk::Init(initCallback onInitComplete, hideCallback onHide) {
    if (initialized_) return;
    // Set before the callback runs, so a nested Init returns at once.
    initialized_ = true;
    onHide_ = std::move(onHide);
    eng::Window::OnShownChanged.Subscribe(this, &localSocialSdk::WindowShownChanged);
    if (onInitComplete) onInitComplete();
}

void localSocialSdk::WindowShownChanged(bool shown) {
    if (onHide_) onHide_(shown);
}

}  // namespace kestrel
