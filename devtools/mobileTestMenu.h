#pragma once
// The graphics settings page for testers: three render presets (chosen on the page, applied
// on confirm), the landscape and the post-processing layer switched at once. Buttons show green
// when on and grey when off.
#include <glm/vec4.hpp>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Landscape.h"
#include "engine/render/RenderPreset.h"
#include "engine/ui/Image.h"

namespace kestrel {

class mobileTestMenu : public eng::Behaviour {
  public:
    static constexpr glm::vec4 kOn{0.f, 1.f, 0.f, 1.f};
    static constexpr glm::vec4 kOff{0.5f, 0.5f, 0.5f, 1.f};

    eng::Ref<eng::GameObject> settingPageUI;
    std::shared_ptr<const eng::RenderPreset> pipelinePreset1;
    std::shared_ptr<const eng::RenderPreset> pipelinePreset2;
    std::shared_ptr<const eng::RenderPreset> pipelinePreset3;
    eng::Ref<eng::Landscape> myTerrain;
    eng::Ref<eng::GameObject> globalVolumeObj;
    eng::Ref<eng::Image> presetButtonImage1;
    eng::Ref<eng::Image> presetButtonImage2;
    eng::Ref<eng::Image> presetButtonImage3;
    eng::Ref<eng::Image> terrainButtonImage;
    eng::Ref<eng::Image> postButtonImage;
    int presetNumb = 0;  // chosen on the page: 0 none, else 1 to 3

    void PressSettingsButton();
    void MyStart();
    void PressPreset1() { PressPreset(1); }
    void PressPreset2() { PressPreset(2); }
    void PressPreset3() { PressPreset(3); }
    void PressTerrainButton();
    void PressPostButton();
    void PressConfirmButton();
    void PressCloseButton();

  private:
    void PressPreset(int number);
    const std::shared_ptr<const eng::RenderPreset>& Preset(int number) const;
    eng::Image* PresetImage(int number) const;
    static void Tint(eng::Image* image, bool on);
    // Switches the object and shows its new state on the button.
    static void Flip(eng::GameObject* object, eng::Image* button);
};

}  // namespace kestrel
