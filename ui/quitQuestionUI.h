#pragma once
// The question the back key asks on the start page (and over the first start's privacy
// window): leave the game? QUIT saves the profile and ends the app the way closing its window
// does, so every save asked for reaches the disk; CANCEL closes the question. It lies on its
// own canvas above everything and goes away when answered.
#include "engine/core/Behaviour.h"

namespace kestrel {

class quitQuestionUI : public eng::Behaviour {
  public:
    static constexpr const char* kTemplate = "Prefabs/UI/QuitQuestionPfb";
    // The open question, or null.
    static inline quitQuestionUI* Instance = nullptr;

    // Opens the question unless it is open; the question, or null without its template.
    static quitQuestionUI* Open();

    void PressQuitButton();
    void PressCancelButton();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kestrel
