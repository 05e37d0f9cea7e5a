/*
 * Looks at what is on screen each frame and answers with at most one injected tap. Update goes
 * through the pages in a fixed order, from ads and the privacy window down to the mode buttons,
 * and the first one showing takes the frame. Page handlers wait through TapAfter, which has a
 * single timer for whichever widget is next. Random choices are drawn once and kept in members,
 * since the handlers run again on each frame.
 */
#include "devtools/pageAutopilot.h"

#include "devtools/autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gameManager.h"
#include "game/loading.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "scenes/privacyWindowTemplate.h"
#include "services/adsManager.h"
#include "services/localAdMediationSdk.h"
#include "services/localAdPage.h"
#include "ui/buttonsPanelUI.h"
#include "ui/characterOpenUI.h"
#include "ui/chestOpenUI.h"
#include "ui/chestUI.h"
#include "ui/pausePageUI.h"
#include "ui/startPageUI.h"
#include "ui/uiManager.h"
#include "ui/winPageUI.h"

namespace kestrel {

void pageAutopilot::Tap(eng::GameObject& widget) {
    eng::Input::InjectTap(eng::RectTransform::Of(widget).screenCenter());
}

// Only one widget is timed at once: asking for another restarts the count. Time adds up only on
// frames that call this, in real time, so a paused game does not hold it up. The stored pointer is
// only compared, never followed, so it may outlast its widget.
bool pageAutopilot::TapAfter(eng::GameObject& widget, float seconds) {
    if (shown_ != &widget) {
        shown_ = &widget;
        shownFor_ = 0.f;
    }
    shownFor_ += eng::Time::unscaledDeltaTime;
    if (shownFor_ < seconds) return false;
    Tap(widget);
    // The same widget won't be tapped again until another has been timed in between. At this size
    // a float moves in steps of 64, so adding frame times leaves it where it is.
    shownFor_ = -1e9f;  // once
    return true;
}

// No route is set here, so in the start-up scene Update gets no further than ads and the privacy
// window.
void pageAutopilot::JoinStartUp() {
    eng::GameObject::Create("Page Autopilot")->AddComponent<pageAutopilot>();
}

// Returning true for as long as the ad is up keeps Update from tapping the pages underneath. With
// another kind of ad service the cast gives null and there is nothing to watch.
bool pageAutopilot::WatchAd() {
    auto* sdk = adsManager::Instance
                    ? dynamic_cast<localAdMediationSdk*>(adsManager::Instance->_sdk)
                    : nullptr;
    localAdPage* page = sdk ? sdk->page() : nullptr;
    if (!page) return false;
    const bool rewarded = page->myKind() == localAdPage::kind::rewarded;
    if (ad_.get() != page) {
        ad_ = page;
        // A new ad page gets its choices once. Because && stops early, an interstitial draws only
        // for the click and a rewarded ad only for the early close: one number per ad, which keeps
        // seeded runs in step.
        adClicks_ = !rewarded && eng::Random::Value() < kClickInterstitialShare;
        adClosesEarly_ = rewarded && eng::Random::Value() < closeRewardedEarlyShare;
    }
    if (adClicks_) {
        // Once the ad itself is tapped the flag drops, and later frames go on to the close button,
        // whose wait starts from zero.
        if (TapAfter(page->adButton->gameObject(), kAdLookTime)) adClicks_ = false;
        return true;
    }
    const bool done = rewarded ? (page->finished() || adClosesEarly_) : page->closable();
    if (done && page->closeButtonObj->activeSelf())
        TapAfter(page->closeButton->gameObject(), kAdLookTime);
    return true;
}

bool pageAutopilot::AcceptPrivacy() {
    const loading* loader = loading::Instance;
    if (!loader || !loader->privacyObj || !loader->privacyObj->activeSelf()) return false;
    if (eng::Transform* card = loader->privacyObj->transform().Find(privacyWindowTemplate::kCard))
        if (eng::Transform* accept = card->Find(privacyWindowTemplate::kAcceptButton))
            TapAfter(accept->gameObject(), autopilot::kStartPageTime);
    // True even if the card or its button wasn't found, so nothing behind the window is tapped
    // while it is up.
    return true;
}

bool pageAutopilot::DeepInChestZone(const winPageUI& page) {
    if (!page.multArrow) return false;
    const glm::quat q = page.multArrow->localRotation();
    // A quaternion and its negative are the same rotation, so the sign is turned until w is not
    // negative. A 40 degree turn has w 0.94 and z 0.34; stored as -0.94 and -0.34 it still reads
    // 0.34 here.
    return (q.w < 0.f ? -q.z : q.z) >= winPageUI::kZoneEdge + kChestZoneMargin;
}

void pageAutopilot::LeaveWinPage(winPageUI& page) {
    // Drawn once per win page: against a share of 0.5, a draw of 0.3 multiplies and 0.7 declines.
    if (winPlan_ == winPlan::undecided)
        winPlan_ = eng::Random::Value() < multiplyShare ? winPlan::multiply : winPlan::decline;
    // After the grow-in. A multiply that brought no ad, or an ad closed early, leaves the
    // buttons as they were: the plain reward then.
    if (winPlan_ == winPlan::multiply && !multiplyTapped_ && page.multButton &&
        page.multButton->interactable()) {
        // On a chest level the thumb waits for the needle to swing well into the chest zone,
        // so it is still there when the tap lands a frame later.
        if (page.chestAvailable && !DeepInChestZone(page)) return;
        // On a chest level this is reached only on frames with the needle deep in the zone, so the
        // wait can add up over several swings and the tap still falls inside it.
        if (TapAfter(page.multButton->gameObject(), autopilot::kEndPageTime))
            multiplyTapped_ = true;
        return;
    }
    if (page.noThanxButton && page.noThanxButton->interactable())
        TapAfter(page.noThanxButton->gameObject(), autopilot::kEndPageTime);
}

void pageAutopilot::Update() {
    // These come before the route test because the start-up scene has no route but can show both.
    if (WatchAd() || AcceptPrivacy()) return;
    uiManager* ui = uiManager::Instance;
    if (!ui || !route) return;
    if (ui->winPageObj && ui->winPageObj->activeSelf()) {
        winPageUI* page = ui->_winPageUi.get();
        // The character and chest pages appear while the win page is still active, so they are
        // dealt with before its own buttons.
        if (page && page->characterPageObj && page->characterPageObj->activeSelf()) {
            TakeCharacter(*page->characterPageObj);
            return;
        }
        if (page && page->chestPageObj && page->chestPageObj->activeSelf()) {
            OpenChest(*page->chestPageObj);
            return;
        }
        if (page) LeaveWinPage(*page);
        return;
    }
    // A window run paused when the window lost the focus or was minimised: the thumb resumes.
    if (const pausePageUI* pause = pausePageUI::Instance; pause && pause->paused()) {
        if (pause->resumeButtonObj) TapAfter(*pause->resumeButtonObj, autopilot::kEndPageTime);
        return;
    }
    if (ui->loosePageObj && ui->loosePageObj->activeSelf()) {
        if (eng::Transform* restart = ui->loosePageObj->transform().Find("Restart Button"))
            TapAfter(restart->gameObject(), autopilot::kEndPageTime);
        return;
    }
    if (ui->startPageObj && ui->startPageObj->activeSelf()) {
        startPageUI* page = ui->_startPageUi.get();
        // The start button waits until the shopping reports that it is finished.
        if (shop_.Step(*ui)) return;
        if (page && page->startButtonObj && page->startButtonObj->activeSelf())
            TapAfter(*page->startButtonObj, autopilot::kStartPageTime);
        return;
    }
    // The idle style never taps the gauge.
    if (ui->finalObj && ui->finalObj->activeSelf() && route->myStyle != autopilot::Style::idle) {
        gaugeClock_ += eng::Time::unscaledDeltaTime;
        // The clock restarts from 0, so taps fall on whole frames: at 30 frames a second the third
        // frame passes 1/12 second, giving 10 taps a second.
        if (gaugeClock_ >= kGaugeTapInterval) {
            gaugeClock_ = 0.f;
            Tap(*ui->finalObj);
        }
        return;
    }
    if (ui->buttonsPanelObj && ui->buttonsPanelObj->activeSelf()) Drive();
}

void pageAutopilot::TakeCharacter(eng::GameObject& characterPage) {
    auto* page = characterPage.GetComponent<characterOpenUI>();
    if (!page) return;
    // A character that has just unlocked is taken; otherwise the fill is watched to its end.
    if (page->goButtonObj && page->goButtonObj->activeSelf())
        TapAfter(*page->goButtonObj, autopilot::kEndPageTime);
    else if (page->nextButtonObj && page->nextButtonObj->activeSelf())
        TapAfter(*page->nextButtonObj, autopilot::kEndPageTime + characterOpenUI::kFillTime);
}

void pageAutopilot::OpenChest(eng::GameObject& chestPage) {
    auto* page = chestPage.GetComponent<chestOpenUI>();
    if (!page || page->allChestUI.empty()) return;
    if (page->showingReward) {
        if (page->buttonObj && page->buttonObj->activeInHierarchy())
            TapAfter(*page->buttonObj, autopilot::kEndPageTime);
        return;
    }
    // The pick is kept between frames: drawing anew each time would change the widget and keep
    // restarting TapAfter's wait.
    if (chestPick_ < 0)
        chestPick_ = eng::Random::Range(0, static_cast<int>(page->allChestUI.size()));
    if (chestUI* chest = page->allChestUI[static_cast<size_t>(chestPick_)].get())
        TapAfter(chest->gameObject(), autopilot::kEndPageTime);
}

// Acts only while the racer is in its move state and the route has a wish for this point of the
// path. A button is tapped once, then left alone until the racer has reached the wanted mode.
void pageAutopilot::Drive() {
    gameManager* game = gameManager::Instance;
    hero* player = game ? game->_hero.get() : nullptr;
    auto* panel = uiManager::Instance->buttonsPanelObj->GetComponent<buttonsPanelUI>();
    if (!player || !panel || player->myState != hero::State::move || !player->_movementContainer)
        return;
    const std::optional<Mode> wish = route->Wanted(player->_movementContainer->pathDistance);
    if (!wish) return;
    const Mode wanted = *wish;
    // The mode's number doubles as the index of its button in allHeroStates.
    const int row = static_cast<int>(wanted);
    if (wanted != wantedBefore_) {
        wantedBefore_ = wanted;
        wantedFor_ = 0.f;
    }
    // Counted in game time, unlike the page waits, so the late style's delay stretches with slow
    // motion.
    wantedFor_ += eng::Time::deltaTime;
    if (player->myHeroState.myState == wanted) {
        // Clearing this on arrival lets the same button be tapped again if the racer later drops
        // out of the mode.
        asked_ = -1;
        return;
    }
    if (route->myStyle == autopilot::Style::late && wantedFor_ < autopilot::kLateSeconds) return;
    // The mode buttons are bike, surf, glider; running and swimming have none.
    if (row == asked_ || row >= static_cast<int>(panel->allHeroStates.size())) return;
    if (eng::GameObject* button =
            panel->allHeroStates[static_cast<size_t>(row)].buttonObject.get()) {
        Tap(*button);
        asked_ = row;
    }
}

}  // namespace kestrel
