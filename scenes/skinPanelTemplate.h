#pragma once
// The skins panel (it rests slid out to the right of the screen) with its three vehicle tabs,
// a grid window per tab, the buy-for-coins and watch-an-ad buttons; and the cell template
// "Prefabs/UI/SkinCell": a white card with the skin's icon and a gold outline with a tick.
namespace eng {
class Transform;
}

namespace kestrel {

class skinPanelUI;

class skinPanelTemplate {
  public:
    static constexpr const char* kCellTemplate = "Prefabs/UI/SkinCell";
    // Coins for one random skin.
    static constexpr int kRandomPrice = 250;

    static skinPanelUI* Build(eng::Transform& canvas);
    static void Register();
};

}  // namespace kestrel
