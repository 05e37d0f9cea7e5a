/*
 * Runs a countdown from zero to the length given to Open and turns its state into widgets and
 * events. Update advances the time each frame; Open and Update both end in Refresh, which redraws
 * text, bar and close button from the same fields. Taps arrive through the handlers subscribed in
 * Awake.
 */
#include "services/localAdPage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kestrel {

void localAdPage::Awake() {
    if (adButton) adButton->onClick.Subscribe(this, &localAdPage::PressAd);
    if (closeButton) closeButton->onClick.Subscribe(this, &localAdPage::PressClose);
}

void localAdPage::Open(kind k, float seconds) {
    kind_ = k;
    // A negative wait becomes zero, so finished() holds at once.
    length_ = std::max(0.f, seconds);
    elapsed_ = 0.f;
    watchedReported_ = false;
    if (rewardBadge) rewardBadge->SetActive(k == kind::rewarded);
    Refresh();
}

void localAdPage::SetPersonalised(bool personalised) {
    if (smallPrint)
        smallPrint->SetText(personalised ? "AD  -  PERSONALISED WITH YOUR CONSENT"
                                         : "AD  -  NOT PERSONALISED");
}

bool localAdPage::closable() const { return kind_ == kind::rewarded || finished(); }

void localAdPage::Update() {
    // Ads run on the wall clock: a slowed or paused game does not stretch them.
    elapsed_ = std::min(length_, elapsed_ + eng::Time::unscaledDeltaTime);
    // The flag limits the event to one per Open. A rewarded ad of zero length raises it on the
    // first Update, not inside Open.
    if (kind_ == kind::rewarded && finished() && !watchedReported_) {
        watchedReported_ = true;
        OnWatchedToEnd.Raise();
    }
    Refresh();
}

void localAdPage::Refresh() {
    // Rounded up: 4.8 s left shows 5, and 1 stays until the end.
    const int left = static_cast<int>(std::ceil(length_ - elapsed_));
    if (countdownText) {
        std::string text;
        if (kind_ == kind::rewarded)
            text = finished() ? "REWARD EARNED!" : "REWARD IN " + std::to_string(left);
        else
            text = finished() ? "" : "CLOSE IN " + std::to_string(left);
        countdownText->SetText(text);
    }
    // A zero length shows a full bar instead of dividing by zero.
    if (progressFill) progressFill->SetFillAmount(length_ > 0.f ? elapsed_ / length_ : 1.f);
    if (closeButtonObj) closeButtonObj->SetActive(closable());
}

void localAdPage::PressAd() { OnClicked.Raise(); }

void localAdPage::PressClose() {
    if (closable()) OnCloseRequested.Raise();
}

}  // namespace kestrel
