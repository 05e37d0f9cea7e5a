#pragma once
// One-shot effects ("Prefabs/Effects/Switch" at every mode switch, "Prefabs/Effects/Coin" at
// a coin pick-up): each removes itself after its lifetime.
namespace kestrel {

class effectTemplates {
  public:
    static constexpr const char* kSwitch = "Prefabs/Effects/Switch";
    static constexpr const char* kCoin = "Prefabs/Effects/Coin";
    // Seconds of game time an effect lives.
    static constexpr float kLifetime = 1.f;

    static void Register();
};

}  // namespace kestrel
