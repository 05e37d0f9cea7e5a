#pragma once
// The start-up scene's loader: once the save file is read it makes sure the privacy terms were
// accepted, picks the level scene from the passed-level count and the progression list, asks
// for it by name, and fills the analytics record.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/levelProgressionSO.h"

namespace kestrel {

class loading : public eng::Behaviour {
  public:
    static inline loading* Instance = nullptr;
    std::shared_ptr<const levelProgressionSO> _levelProgressionSo;
    // The privacy window; inactive until consent must be asked.
    eng::Ref<eng::GameObject> privacyObj;

    // Runs once the save file has been read.
    void Init();
    // Selects the level, asks for its scene and fills analyticsManager.
    void LoadScene();
    void ActivatePrivacy();
    // Hides the privacy window, then loads the level.
    void DisactivatePrivacy();

    // How far start-up has come, 0 to 1, for the loading screen: the save file read, then the
    // privacy terms settled, then the level asked for.
    float progress() const { return progress_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    float progress_ = 0.f;
};

}  // namespace kestrel
