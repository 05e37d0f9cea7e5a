#pragma once
// One chest of the chest page: what it holds, drawn when the page opens (a scene may also set
// a skin chest itself).
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/skinCellUI.h"

namespace kestrel {

class chestUI : public eng::Behaviour {
  public:
    enum class RewardType : int32_t { coins = 0, skin = 1 };

    RewardType myRewardType = RewardType::coins;
    // Coins of a coin chest.
    int32_t rewardCoins = 0;
    // A skin chest's prize: the skins panel's cell of that skin (its vehicle and number).
    eng::Ref<skinCellUI> skin;
};

}  // namespace kestrel
