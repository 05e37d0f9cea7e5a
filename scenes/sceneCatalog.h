#pragma once
// Registers every scene and template of the game with the engine.
#include "scenes/loadingScene.h"

namespace kestrel {

class sceneCatalog {
  public:
    // Name of the scene the game opens with.
    static constexpr const char* kFirstScene = loadingScene::kName;
    // The new player's profile in the save format: every scene's save file handler starts a
    // missing or unreadable save from it.
    static constexpr const char* kNewPlayerProfile =
        R"({"mainLevel":0,"money":0,"allMoney":0,"privacy":false,"characterModelLevel":0,)"
        R"("bikeUpgradeLevel":0,"bikeSkinLevel":0,"surfUpgradeLevel":0,"surfSkinLevel":0,)"
        R"("gliderUpgradeLevel":0,"gliderSkinLevel":0,"bikeSkinAvailable":[0],)"
        R"("surfSkinAvailable":[0],"gliderSkinAvailable":[0]})";
    static void RegisterAll();
};

}  // namespace kestrel
