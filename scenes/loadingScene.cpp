#include "scenes/loadingScene.h"

#include <glm/vec4.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/loading.h"
#include "game/myDataFunc.h"
#include "scenes/privacyWindowTemplate.h"
#include "scenes/sceneCatalog.h"
#include "services/SDKInit.h"
#include "services/adsManager.h"
#include "services/analyticsManager.h"
#include "services/localAdMediationSdk.h"
#include "services/localServicesSO.h"
#include "services/socialManager.h"
#include "ui/backKey.h"
#include "ui/loadingBarUI.h"

namespace kestrel {

namespace {

const glm::vec4 kSky{0.16f, 0.52f, 0.93f, 1.f};
const glm::vec4 kBarTrack{0.05f, 0.18f, 0.42f, 1.f};
const glm::vec4 kBarFill{1.f, 0.78f, 0.16f, 1.f};
const glm::vec4 kWhite{1.f};
const glm::vec4 kCoverColour{0.f, 0.f, 0.f, 1.f};
constexpr float kCoverSeconds = 0.4f;

eng::Image* AddImage(eng::GameObject& object, const glm::vec4& color, float cornerRadius) {
    auto* image = object.AddComponent<eng::Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    return image;
}

eng::Text* AddLabel(eng::Transform& parent, const char* name, const char* text, float fontSize,
                    glm::vec2 anchoredPosition) {
    eng::GameObject* object = eng::GameObject::Create(name, &parent);
    eng::RectTransform::Of(*object).Place({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, anchoredPosition,
                                          {1000.f, fontSize * 1.5f});
    auto* label = object->AddComponent<eng::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetBold(true);
    label->SetColor(kWhite);
    return label;
}

// The full-screen loading page with its progress bar; returns the canvas.
eng::GameObject* BuildLoadingScreen(loading& loader) {
    eng::GameObject* canvas = eng::GameObject::Create("Loading Canvas");
    canvas->AddComponent<eng::Canvas>();

    eng::GameObject* background = eng::GameObject::Create("Background", &canvas->transform());
    eng::RectTransform::Of(*background).Stretch();
    AddImage(*background, kSky, 0.f);

    AddLabel(canvas->transform(), "Title", "KESTRELMARK", 120.f, {0.f, 1200.f});
    eng::Text* status =
        AddLabel(canvas->transform(), "Loading Text", "LOADING...", 56.f, {0.f, 520.f});

    eng::GameObject* track = eng::GameObject::Create("Progress Bar", &canvas->transform());
    eng::RectTransform::Of(*track).Place({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 420.f},
                                         {760.f, 64.f});
    AddImage(*track, kBarTrack, 32.f);
    eng::GameObject* fill = eng::GameObject::Create("Fill", &track->transform());
    eng::RectTransform::Of(*fill).Stretch({8.f, 8.f}, {8.f, 8.f});
    eng::Image* fillImage = AddImage(*fill, kBarFill, 24.f);
    fillImage->SetFill(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left);
    fillImage->SetFillAmount(0.f);

    auto* bar = track->AddComponent<loadingBarUI>();
    bar->fillImage = fillImage;
    bar->_loading = &loader;
    bar->label = status;
    return canvas;
}

// The app-wide ad manager on the ad SDK of this build, with the account's settings.
void BuildAds() {
    const auto settings = localServicesSO::Current();
    eng::GameObject* object = eng::GameObject::Create("Ads");
    auto* ads = object->AddComponent<adsManager>();
    ads->adSdkKey = settings->adSdkKey;
    ads->interstitialAdUnitId = settings->interstitialAdUnitId;
    ads->rewardedAdUnitId = settings->rewardedAdUnitId;
    ads->bannerAdUnitId = settings->bannerAdUnitId;
    auto* sdk = object->AddComponent<localAdMediationSdk>();
    sdk->settings = settings;
    ads->_sdk = sdk;
}

// A dark sheet over the loading page, lifted after kCoverSeconds of real time: only a slow
// load shows the page at all.
void Cover(eng::GameObject& canvas) {
    eng::GameObject* cover = eng::GameObject::Create("Cover", &canvas.transform());
    eng::RectTransform::Of(*cover).Stretch();
    AddImage(*cover, kCoverColour, 0.f);
    eng::Tween::DelayedCall(
        kCoverSeconds,
        [cover = eng::Ref<eng::GameObject>(cover)] {
            if (cover) cover->SetActive(false);
        },
        eng::Clock::Unscaled, cover);
}

}  // namespace

void loadingScene::Build() {
    // Back from a level (the app-wide services are up): the level reloads in a few frames,
    // so the page stays dark like the fade it follows instead of flashing for a frame.
    const bool fromALevel = analyticsManager::Instance != nullptr;
    eng::GameObject* root = eng::GameObject::Create("Loading");
    auto* data = root->AddComponent<myDataFunc>();
    data->defaultData = sceneCatalog::kNewPlayerProfile;
    auto* loader = root->AddComponent<loading>();
    // Over the privacy window it asks whether to quit.
    root->AddComponent<backKey>();
    loader->_levelProgressionSo = eng::Assets::Load<levelProgressionSO>("LevelProgression");
    data->StartIntitialization.push_back([loader = eng::Ref<loading>(loader)] {
        if (loader) loader->Init();
    });

    eng::GameObject* canvas = BuildLoadingScreen(*loader);
    // The privacy window is built into this object; it stays hidden until consent is asked.
    eng::GameObject* privacy = eng::GameObject::Create("Privacy Window", &canvas->transform());
    eng::RectTransform::Of(*privacy).Stretch();
    privacyWindowTemplate::Build(*privacy);
    privacy->SetActive(false);
    loader->privacyObj = privacy;
    if (fromALevel) Cover(*canvas);

    eng::GameObject::Create("Analytics")->AddComponent<analyticsManager>();
    BuildAds();
    eng::GameObject::Create("Social")->AddComponent<socialManager>();
    eng::GameObject::Create("SDK Init")->AddComponent<SDKInit>();
    eng::Templates::InstantiateIfRegistered(kTesterMenu);
    if (onBuilt) onBuilt();
}

}  // namespace kestrel
