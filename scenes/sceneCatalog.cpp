#include "scenes/sceneCatalog.h"

#include "engine/core/Scenes.h"
#include "scenes/loadingScene.h"

namespace kestrel {

void sceneCatalog::RegisterAll() {
    eng::Scenes::Register(loadingScene::kName, loadingScene::Build);
}

}  // namespace kestrel
