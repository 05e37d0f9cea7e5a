#pragma once
// Puts the local services' settings in force for as long as it lives: the shipped asset with
// the consent dialog state a test needs (consent rules not applying lets a new player's start
// go straight to the level), then the asset again.
#include <memory>

#include "engine/assets/Assets.h"
#include "services/localServicesSO.h"

class servicesSettingsScope {
  public:
    using consent = kestrel::adMediationSdk::consentDialogState;
    explicit servicesSettingsScope(consent state = consent::doesNotApply) {
        eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
        auto shipped =
            eng::Assets::Load<kestrel::localServicesSO>(kestrel::localServicesSO::kAssetName);
        settings = shipped ? *shipped : kestrel::localServicesSO{};
        settings.consentDialogState = state;
        Apply();
    }
    ~servicesSettingsScope() { kestrel::localServicesSO::Use(nullptr); }
    servicesSettingsScope(const servicesSettingsScope&) = delete;
    servicesSettingsScope& operator=(const servicesSettingsScope&) = delete;

    // Puts changes made to settings in force for what is created from now on.
    void Apply() {
        kestrel::localServicesSO::Use(std::make_shared<kestrel::localServicesSO>(settings));
    }

    kestrel::localServicesSO settings;
};
