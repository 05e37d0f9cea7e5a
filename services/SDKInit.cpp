#include "services/SDKInit.h"

#include <utility>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/socialSdk.h"

namespace kestrel {

void SDKInit::Awake() {
    socialSdk& sdk = socialSdk::Get();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        sdk.Init(&SDKInit::InitCallback, &SDKInit::OnHideUnity);
}

void SDKInit::Start() {
    if (!eng::App::IsEditor()) socialSdk::Get().InitializeAdNetwork();
}

void SDKInit::InitCallback() {
    socialSdk& sdk = socialSdk::Get();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        eng::Log("Failed to Initialize the social network SDK");
}

void SDKInit::OnHideUnity(bool isGameShown) {
    if (!isGameShown) {
        // A second hide keeps the scale of before the first.
        if (!timeScaleBeforeHide) timeScaleBeforeHide = eng::Time::timeScale;
        eng::Time::timeScale = 0.f;
    } else if (timeScaleBeforeHide) {
        // The finish slow motion and the tap gauge set the scale on real time, also while
        // hidden: a scale set since is newer than the one saved.
        if (eng::Time::timeScale == 0.f) eng::Time::timeScale = *timeScaleBeforeHide;
        timeScaleBeforeHide.reset();
    }
    OnGameShownChanged.Raise(isGameShown);
}

std::optional<float> SDKInit::TakeTimeScaleBeforeHide() {
    return std::exchange(timeScaleBeforeHide, std::nullopt);
}

}  // namespace kestrel
