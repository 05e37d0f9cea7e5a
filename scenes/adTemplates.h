#pragma once
// The local ad SDK's screens: the full-screen house ad ("Prefabs/Ads/HouseAd") and the banner
// strip ("Prefabs/Ads/Banner"), each on its own canvas above the game's pages.
namespace kestrel {

class adTemplates {
  public:
    // Canvas units the banner takes at the bottom of the screen; race pages keep their
    // buttons above it.
    static constexpr float kBannerHeight = 150.f;
    static constexpr int kBannerSortingOrder = 900;
    static constexpr int kPageSortingOrder = 1000;
    static void Register();
};

}  // namespace kestrel
