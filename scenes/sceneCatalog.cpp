/*
 * Gathers the game's registrations in one call, so that scenes and templates can later be found by
 * name. Five scenes are registered here directly; the other classes register themselves.
 */
#include "scenes/sceneCatalog.h"

#include "engine/core/Scenes.h"
#include "scenes/adTemplates.h"
#include "scenes/chestPageTemplate.h"
#include "scenes/effectTemplates.h"
#include "scenes/leaderboardTemplate.h"
#include "scenes/levelAssembler.h"
#include "scenes/loadingScene.h"
#include "scenes/mapLobbyScene.h"
#include "scenes/noMoneyTemplate.h"
#include "scenes/quitQuestionTemplate.h"
#include "scenes/racerTemplates.h"
#include "scenes/racersDemoScene.h"
#include "scenes/renderTestScene.h"
#include "scenes/rigTestScene.h"
#include "scenes/settingsPageTemplate.h"
#include "scenes/skinPanelTemplate.h"
#include "scenes/uiTestScene.h"
#include "scenes/vehicleTemplates.h"

namespace kestrel {

// Call this before opening the first scene, since kFirstScene is only a name until loadingScene is
// registered.
void sceneCatalog::RegisterAll() {
    // Build is passed as a function and not called, so registering creates no objects.
    eng::Scenes::Register(loadingScene::kName, loadingScene::Build);
    eng::Scenes::Register(renderTestScene::kName, renderTestScene::Build);
    eng::Scenes::Register(uiTestScene::kName, uiTestScene::Build);
    eng::Scenes::Register(rigTestScene::kName, rigTestScene::Build);
    eng::Scenes::Register(racersDemoScene::kName, racersDemoScene::Build);
    mapLobbyScene::Register();
    effectTemplates::Register();
    vehicleTemplates::Register();
    racerTemplates::Register();
    noMoneyTemplate::Register();
    chestPageTemplate::Register();
    skinPanelTemplate::Register();
    adTemplates::Register();
    leaderboardTemplate::Register();
    settingsPageTemplate::Register();
    quitQuestionTemplate::Register();
    // Unlike the calls above, this one registers a group through the class's own RegisterAll.
    levelAssembler::RegisterAll();
}

}  // namespace kestrel
