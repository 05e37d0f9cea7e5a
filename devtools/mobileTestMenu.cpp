/*
 * Lets a page change how the active world is drawn. Opening it runs MyStart, which colours the
 * buttons from the real state. A preset press only records a number in presetNumb, and
 * PressConfirmButton hands that preset to the renderer. The landscape and post-processing presses
 * act at once, so closing the page does not undo them.
 */
#include "devtools/mobileTestMenu.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace kestrel {

namespace {
eng::Renderer* CurrentRenderer() { return eng::World::Current().FindSystem<eng::Renderer>(); }
}  // namespace

// Numbers other than 1 and 2 fall through to the third preset, so callers keep to 1 to 3.
const std::shared_ptr<const eng::RenderPreset>& mobileTestMenu::Preset(int number) const {
    return number == 1 ? pipelinePreset1 : number == 2 ? pipelinePreset2 : pipelinePreset3;
}

eng::Image* mobileTestMenu::PresetImage(int number) const {
    return (number == 1   ? presetButtonImage1
            : number == 2 ? presetButtonImage2
                          : presetButtonImage3)
        .get();
}

void mobileTestMenu::Tint(eng::Image* image, bool on) {
    if (image) image->SetColor(on ? kOn : kOff);
}

void mobileTestMenu::PressSettingsButton() {
    MyStart();
    if (settingPageUI) settingPageUI->SetActive(true);
}

// Presets are compared by pointer, not by their settings. When the renderer uses none of the
// three, currentNumber stays 0 and the preset buttons keep the colours they had.
void mobileTestMenu::MyStart() {
    const eng::Renderer* renderer = CurrentRenderer();
    const eng::RenderPreset* current = renderer ? renderer->preset().get() : nullptr;
    int currentNumber = 0;
    for (int n = 1; n <= 3; ++n)
        if (current && Preset(n).get() == current) currentNumber = n;
    if (currentNumber != 0)
        for (int n = 1; n <= 3; ++n) Tint(PresetImage(n), n == currentNumber);
    Tint(terrainButtonImage.get(), myTerrain && myTerrain->gameObject().activeSelf());
    Tint(postButtonImage.get(), globalVolumeObj && globalVolumeObj->activeSelf());
}

// A second press on the chosen preset takes the choice back: 2 then 2 gives 0 with all three grey,
// while 2 then 3 gives 3 with only the third green.
void mobileTestMenu::PressPreset(int number) {
    const bool unchoose = presetNumb == number;
    presetNumb = unchoose ? 0 : number;
    for (int n = 1; n <= 3; ++n) Tint(PresetImage(n), n == number && !unchoose);
}

void mobileTestMenu::Flip(eng::GameObject* object, eng::Image* button) {
    if (!object) return;
    object->SetActive(!object->activeSelf());
    Tint(button, object->activeSelf());
}

void mobileTestMenu::PressTerrainButton() {
    Flip(myTerrain ? &myTerrain->gameObject() : nullptr, terrainButtonImage.get());
}

void mobileTestMenu::PressPostButton() { Flip(globalVolumeObj.get(), postButtonImage.get()); }

void mobileTestMenu::PressConfirmButton() {
    eng::Renderer* renderer = CurrentRenderer();
    // With nothing chosen presetNumb is 0, so the renderer keeps its preset and the page just
    // closes.
    if (renderer && presetNumb >= 1 && presetNumb <= 3 && Preset(presetNumb))
        renderer->SetPreset(Preset(presetNumb));
    if (settingPageUI) settingPageUI->SetActive(false);
}

void mobileTestMenu::PressCloseButton() {
    if (settingPageUI) settingPageUI->SetActive(false);
}

}  // namespace kestrel
