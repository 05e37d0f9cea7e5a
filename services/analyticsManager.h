#pragma once
// The level numbers of the race being played, for the analytics events. One for the whole run
// of the app: it survives scene loads, and a copy arriving with a reloaded start-up scene
// removes itself.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace kestrel {

class analyticsManager : public eng::Behaviour {
  public:
    static inline analyticsManager* Instance = nullptr;
    int32_t originalLevel = 0;  // position + 1 of the progression entry being played
    int32_t levelCount = 0;     // mainLevel + 1 when the level was chosen
    bool inRandom = false;      // the entry was chosen by the repeat rule
    bool chestReward = false;   // copy of the entry's chestReward
    bool bossLevel = false;     // copy of the entry's isBossLevel

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kestrel
