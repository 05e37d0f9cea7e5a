#pragma once
// The social-network SDK and its ad-network companion as the game sees them: initialisation
// with a completion callback and a hide callback (false while an overlay or the system hides
// the game, true when it is shown again), app activations, and the companion's start. Get() is
// the SDK in use: whatever a platform build installs at start-up, else the local one, whose
// hide callback follows the game window. Callbacks come on the main thread. The SDK's state
// outlives scenes.
#include <functional>
#include <memory>

namespace kestrel {

class socialSdk {
  public:
    using initCallback = std::function<void()>;
    using hideCallback = std::function<void(bool isGameShown)>;

    virtual ~socialSdk() = default;

    static socialSdk& Get();
    // Replaces the SDK in use (null: back to the local one on next use).
    static void Install(std::unique_ptr<socialSdk> sdk);

    virtual bool IsInitialized() const = 0;
    virtual void Init(initCallback onInitComplete, hideCallback onHide) = 0;
    // Records that the app was opened or came back.
    virtual void ActivateApp() = 0;
    virtual void InitializeAdNetwork() = 0;
};

}  // namespace kestrel
