#include "scenes/loadingScene.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "game/loading.h"
#include "game/myDataFunc.h"
#include "scenes/sceneCatalog.h"
#include "services/analyticsManager.h"

namespace kestrel {

void loadingScene::Build() {
    eng::GameObject* root = eng::GameObject::Create("Loading");
    auto* data = root->AddComponent<myDataFunc>();
    data->defaultData = sceneCatalog::kNewPlayerProfile;
    auto* loader = root->AddComponent<loading>();
    loader->_levelProgressionSo = eng::Assets::Load<levelProgressionSO>("LevelProgression");
    eng::GameObject* privacy = eng::GameObject::Create("Privacy Window", &root->transform());
    privacy->SetActive(false);
    loader->privacyObj = privacy;
    data->StartIntitialization.push_back([loader = eng::Ref<loading>(loader)] {
        if (loader) loader->Init();
    });

    eng::GameObject::Create("Analytics")->AddComponent<analyticsManager>();
}

}  // namespace kestrel
