/*
 * Handles the window's two buttons. Accepting records the consent with the ads manager and the
 * profile at once, and only the call to the loader waits for the delay.
 */
#include "ui/privacyWindowUI.h"

#include "engine/platform/WebBrowser.h"
#include "game/loading.h"
#include "game/myDataFunc.h"
#include "services/adsManager.h"
#include "services/localServicesSO.h"

namespace kestrel {

void privacyWindowUI::PressURLPrivacyButton() {
    eng::WebBrowser::Open(localServicesSO::Current()->PrivacyPolicyUrl());
}

void privacyWindowUI::PressAcceptPrivacyButton() {
    if (accepted_) return;
    accepted_ = true;
    if (adsManager::Instance) adsManager::Instance->AcceptPrivacy();
    if (myDataFunc::Instance) myDataFunc::Instance->WritePrivacyToJson(true);
    Invoke([this] { DisactivatePrivacy(); }, kCloseDelay);
}

void privacyWindowUI::DisactivatePrivacy() {
    // The loader is looked up when the delay ends, not at the press.
    if (loading::Instance) loading::Instance->DisactivatePrivacy();
}

}  // namespace kestrel
