/*
 * Passes one-shot patterns straight to the plug-in and drives the repeating pulse from Update,
 * which counts frame time in hapTimer while one of the two flags is set.
 */
#include "services/hapticManager.h"

#include "engine/core/Time.h"
#include "game/playerSettings.h"
#include "services/hapticPlugin.h"

namespace kestrel {

void hapticManager::Awake() { Instance = this; }

void hapticManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The player may have switched vibration off on the settings page.
void hapticManager::Start() {
    hapticPlugin::Get().SetHapticsActive(playerSettings::Current().vibration);
}

void hapticManager::Update() {
    const float dt = eng::Time::deltaTime;
    if (longHaptic && PulseDue(dt)) hapticPlugin::Get().LightImpact();
    if (hardLongHaptic && PulseDue(dt)) hapticPlugin::Get().HeavyImpact();
}

bool hapticManager::PulseDue(float dt) {
    hapTimer += dt;
    // With a period of 0.5 s and frames of 0.2 s the count goes 0.2, 0.4, 0.6: the third frame
    // pulses, and the 0.1 s left over is dropped.
    if (hapTimer <= frequensy) return false;
    hapTimer = 0.f;
    return true;
}

void hapticManager::LightHaptic() { hapticPlugin::Get().LightImpact(); }
void hapticManager::FailHaptic() { hapticPlugin::Get().Failure(); }
void hapticManager::MediumHaptic() { hapticPlugin::Get().Success(); }

void hapticManager::ActivateLongHaptic(float freq) {
    longHaptic = true;
    hardLongHaptic = false;
    frequensy = freq;
}

void hapticManager::ActivateHardLongHaptic(float freq) {
    longHaptic = false;
    hardLongHaptic = true;
    frequensy = freq;
}

void hapticManager::DisactivateLongHaptic() {
    longHaptic = false;
    hardLongHaptic = false;
    frequensy = kResetPeriod;
    // Clearing the count gives the next pulse a full period before it first fires.
    hapTimer = 0.f;
}

}  // namespace kestrel
