/*
 * Reads one ground record of a level and loads its asset as the class that belongs to its kind of
 * ground.
 */
#include "game/levelState.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "game/lavaLevelStateSo.h"
#include "game/roadLevelStateSo.h"
#include "game/waterLevelStateSo.h"

namespace kestrel {

namespace {
std::shared_ptr<const levelStateBaseSO> LoadGroundAsset(gameplayManager::EnvLevelState kind,
                                                        const std::string& name) {
    using Env = gameplayManager::EnvLevelState;
    switch (kind) {
        case Env::road:
            return eng::Assets::Load<roadLevelStateSo>(name);
        case Env::water:
            return eng::Assets::Load<waterLevelStateSo>(name);
        case Env::lava:
            return eng::Assets::Load<lavaLevelStateSo>(name);
        // Holes have no class of their own and leave the switch to load the plain base asset.
        case Env::hole:
            break;
    }
    return eng::Assets::Load<levelStateBaseSO>(name);
}
}  // namespace

void levelState::Read(eng::JsonReader& r) {
    // Must be read before the asset, because the kind picks the type to load.
    r.Get("myState", myState);
    std::string asset;
    // A missing or empty name leaves mySO as it was.
    if (r.Get("mySO", asset) && !asset.empty()) mySO = LoadGroundAsset(myState, asset);
}

}  // namespace kestrel
