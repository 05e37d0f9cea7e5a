#pragma once
// A full-screen ad as the local ad SDK shows it: a house ad for the game with a countdown on
// real time. An interstitial can be closed once its wait is over; a rewarded ad can be closed
// at any time, but is watched to the end only when its countdown has run out. A tap on the ad
// itself counts as a click. The page tells the SDK through its events and never closes itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace kestrel {

class localAdPage : public eng::Behaviour {
  public:
    enum class kind { interstitial, rewarded };

    // Set by the template.
    eng::Ref<eng::Text> countdownText;
    // The ad's own area: a tap on it is a click.
    eng::Ref<eng::Button> adButton;
    eng::Ref<eng::Button> closeButton;
    // What appears once the ad can be closed (the close button's whole widget).
    eng::Ref<eng::GameObject> closeButtonObj;
    // Fills up as the countdown runs.
    eng::Ref<eng::Image> progressFill;
    // Whether the ad was chosen for this player.
    eng::Ref<eng::Text> smallPrint;
    // Shown on rewarded ads only.
    eng::Ref<eng::GameObject> rewardBadge;

    eng::Event<> OnClicked;
    // A rewarded ad's countdown has run out.
    eng::Event<> OnWatchedToEnd;
    eng::Event<> OnCloseRequested;

    // Starts the countdown: seconds to wait before the close (interstitial) or the reward.
    void Open(kind k, float seconds);
    // Ads are personalised only with the player's consent and no age restriction.
    void SetPersonalised(bool personalised);
    kind myKind() const { return kind_; }
    // The countdown has run out.
    bool finished() const { return elapsed_ >= length_; }
    bool closable() const;

    void Awake() override;
    void Update() override;

  private:
    void PressAd();
    void PressClose();
    void Refresh();

    kind kind_ = kind::interstitial;
    float length_ = 0.f;
    float elapsed_ = 0.f;
    bool watchedReported_ = false;
};

}  // namespace kestrel
