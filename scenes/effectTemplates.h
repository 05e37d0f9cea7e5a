#pragma once
// One-shot effects ("Prefabs/Effects/Switch" at every mode switch, "Prefabs/Effects/Coin" at
// a coin pick-up), taken out by oneShot::Spawn: each goes after a second of game time.
namespace kestrel {

class effectTemplates {
  public:
    static constexpr const char* kSwitch = "Prefabs/Effects/Switch";
    static constexpr const char* kCoin = "Prefabs/Effects/Coin";
    static void Register();
};

}  // namespace kestrel
