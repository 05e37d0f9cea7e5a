#pragma once
// The chest page: nine closed chests to pick from (drawn from a low-poly chest model), and
// the prize card that grows in over them once one opens: the open chest full of gold with its
// coins, or the won skin's icon, and the next button. Also the chest models
// ("Prefabs/Props/Chest", "Prefabs/Props/ChestOpen") and their icons.
namespace eng {
class Transform;
}

namespace kestrel {

class chestOpenUI;

class chestPageTemplate {
  public:
    static constexpr const char* kChest = "Prefabs/Props/Chest";
    static constexpr const char* kOpenChest = "Prefabs/Props/ChestOpen";
    static constexpr const char* kChestIcon = "Sprites/Chest/Closed";
    static constexpr const char* kOpenChestIcon = "Sprites/Chest/Open";
    // A coin chest holds kMinCoins ... kMaxCoins - 1: about half an early upgrade to most of
    // one, on top of the level's own reward.
    static constexpr int kMinCoins = 30;
    static constexpr int kMaxCoins = 81;

    static void Register();
    static chestOpenUI* Build(eng::Transform& canvas);
};

}  // namespace kestrel
