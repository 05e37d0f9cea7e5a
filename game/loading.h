#pragma once
// The start-up scene's loader: once the save file is read it makes sure the privacy terms were
// accepted, picks the level scene from the passed-level count and the progression list, asks
// for it by name, and fills the analytics record.
#include <map>
#include <memory>
#include <string>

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
    // What keeps start-up from going on, for the loading screen; empty while all is well.
    const std::string& problem() const { return problem_; }

    // A level scene that could not be built sends the game back here; remembering it keeps
    // the loader from choosing it again and again. Lasts for the run of the program.
    static void MarkBroken(const std::string& sceneName, const std::string& reason);
    static void ForgetBrokenLevels();

    void Awake() override;
    void OnDestroy() override;

  private:
    float progress_ = 0.f;
    std::string problem_;
};

}  // namespace kestrel
