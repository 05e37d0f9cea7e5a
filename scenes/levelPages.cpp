/*
 * Assembles the user interface of a level under one canvas object and wires it to the uiManager
 * that runs it. Each template builds its page below the canvas's transform, and the manager or the
 * win page keeps a pointer to it. The order of the Build calls is also the order of drawing, so
 * moving a call changes what covers what.
 */
#include "scenes/levelPages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "scenes/characterPageTemplate.h"
#include "scenes/chestPageTemplate.h"
#include "scenes/hudTemplate.h"
#include "scenes/losePageTemplate.h"
#include "scenes/modeButtonsTemplate.h"
#include "scenes/pausePageTemplate.h"
#include "scenes/skinPanelTemplate.h"
#include "scenes/startPageTemplate.h"
#include "scenes/tapGaugeTemplate.h"
#include "scenes/winPageTemplate.h"
#include "ui/backKey.h"
#include "ui/buttonsPanelUI.h"
#include "ui/characterOpenUI.h"
#include "ui/chestOpenUI.h"
#include "ui/finalProgressUI.h"
#include "ui/skinPanelUI.h"
#include "ui/startPageUI.h"
#include "ui/uiManager.h"
#include "ui/upPanelUI.h"
#include "ui/winPageUI.h"

namespace kestrel {

uiManager* levelPages::Build() {
    eng::GameObject* canvas = eng::GameObject::Create("UI Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::Transform& root = canvas->transform();
    auto* ui = canvas->AddComponent<uiManager>();
    canvas->AddComponent<backKey>();
    ui->upPanelObj = &hudTemplate::Build(root)->gameObject();
    ui->startPageObj = &startPageTemplate::Build(root)->gameObject();
    ui->skinPanelobj = &skinPanelTemplate::Build(root)->gameObject();
    ui->buttonsPanelObj = &modeButtonsTemplate::Build(root)->gameObject();
    ui->finalObj = &tapGaugeTemplate::Build(root)->gameObject();
    ui->loosePageObj = losePageTemplate::Build(root);
    // Kept as a component, because the two pages it opens have to be set on it once they are
    // built.
    winPageUI* win = winPageTemplate::Build(root);
    ui->winPageObj = &win->gameObject();
    // The pages the win page opens, drawn over it.
    win->chestPageObj = &chestPageTemplate::Build(root)->gameObject();
    win->characterPageObj = &characterPageTemplate::Build(root)->gameObject();
    // Built last, so it is drawn over the other pages. No pointer to it is kept here.
    pausePageTemplate::Build(root);
    // Hidden until the phases show them; the start-up step sets the rest.
    ui->buttonsPanelObj->SetActive(false);
    ui->finalObj->SetActive(false);
    return ui;
}

}  // namespace kestrel
