#pragma once
// A level scene's profile, race holder, level manager and every page, started the way a level
// scene starts (save file read, start-up actions run), in a fresh data folder.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gameManager.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelManager.h"
#include "game/myDataFunc.h"
#include "game/playerManager.h"
#include "saveFolderTest.h"
#include "scenes/levelPages.h"
#include "scenes/sceneCatalog.h"
#include "ui/uiManager.h"
#include "ui/upPanelUI.h"
#include "ui/winPageUI.h"

class levelPagesTest : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
        eng::Time::timeScale = 1.f;
    }
    // Builds the scene with this save text (none: a new player) and runs its first frame.
    void StartLevel(const std::string& save = "") {
        if (!save.empty()) WriteSave(save);
        world.BeginAwakeBatch();
        eng::GameObject* root = eng::GameObject::Create("Level");
        data = root->AddComponent<kestrel::myDataFunc>();
        data->defaultData = kestrel::sceneCatalog::kNewPlayerProfile;
        profile = root->AddComponent<kestrel::playerManager>();
        level = root->AddComponent<kestrel::levelManager>();
        game = root->AddComponent<kestrel::gameManager>();
        if (settings) level->_gameplaySettingsSo = settings;
        ui = kestrel::levelPages::Build();
        data->StartIntitialization.push_back([p = profile] { p->SetValues(); });
        profile->StartIntits.push_back({[g = game] { g->SetStartValues(); },
                                        [l = level] { l->SetValues(); },
                                        [u = ui] { u->SetStartValues(); }});
        world.EndAwakeBatch();
        Frame();
        hud = ui->_upPanelUi.get();
        win = ui->_winPageUi.get();
    }
    // Steps frames of 1/60 s until `seconds` of game time have passed.
    void Run(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += 1.f / 60.f) Frame();
    }
    eng::GameObject* Find(const std::string& name) { return world.activeScene().Find(name); }
    // Taps the middle of the named widget where it is on the screen, in the next frame.
    void TapOn(const std::string& name) {
        eng::GameObject* widget = Find(name);
        ASSERT_NE(widget, nullptr) << name;
        eng::Input::InjectTap(eng::RectTransform::Of(*widget).screenCenter());
        Frame();
    }

    // When set, the level plays with these settings instead of the game's asset.
    std::shared_ptr<const kestrel::gameplaySettingsSO> settings;
    kestrel::myDataFunc* data = nullptr;
    kestrel::playerManager* profile = nullptr;
    kestrel::levelManager* level = nullptr;
    kestrel::gameManager* game = nullptr;
    kestrel::uiManager* ui = nullptr;
    kestrel::upPanelUI* hud = nullptr;
    kestrel::winPageUI* win = nullptr;
};

// Counts how often an event it is subscribed to is raised.
class raiseCounter : public eng::Behaviour {
  public:
    int count = 0;
    std::function<void()> onRaise;
    void Raised() {
        ++count;
        if (onRaise) onRaise();
    }
};
