/*
 * Hands the tester tools' builders to the engine's registries by name; the scene is stored as a
 * function, not built.
 */
#include "devtools/devtoolsCatalog.h"

#include "devtools/driveTestScene.h"
#include "devtools/hiddenMenuTemplate.h"
#include "devtools/mobileTestMenuTemplate.h"
#include "engine/core/Scenes.h"

namespace kestrel {

void devtoolsCatalog::RegisterAll() {
    hiddenMenuTemplate::Register();
    mobileTestMenuTemplate::Register();
    eng::Scenes::Register(driveTestScene::kName, driveTestScene::Build);
}

}  // namespace kestrel
