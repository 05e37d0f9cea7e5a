/*
 * Runs the notice as a chain of coroutines: ActivateMe stores the hold time and starts OpenPage,
 * which awaits ClosePage, and that destroys the object.
 */
#include "ui/noMoneyUI.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kestrel {

void noMoneyUI::Start() { myImage = GetComponent<eng::Image>(); }

void noMoneyUI::ActivateMe(float _delay) {
    myDelay = _delay;
    StartCoroutine(OpenPage(0.3f));
}

eng::Routine noMoneyUI::OpenPage(float _time) {
    eng::Transform& tr = transform();
    tr.SetLocalScale(glm::vec3{0.f});
    float timer = 0.f;
    while (timer < _time) {
        // Time is added before the scale is set, so the last pass lands on exactly full size: 0.31
        // s of 0.3 s clamps to 1.
        timer += eng::Time::deltaTime;
        tr.SetLocalScale(glm::vec3{eng::math::Clamp01(timer / _time)});
        co_await eng::NextFrame{};
    }
    co_await eng::WaitSeconds{myDelay};
    co_await ClosePage(0.5f);
}

eng::Routine noMoneyUI::ClosePage(float _time) {
    // The text fades from full opacity whatever the editor gave it; the image from its own.
    glm::vec4 textColor = myText ? myText->color() : glm::vec4{1.f};
    textColor.a = 1.f;
    const glm::vec4 imageColor = myImage ? myImage->color() : glm::vec4{1.f};
    float timer = 0.f;
    while (timer < _time) {
        timer += eng::Time::deltaTime;
        const float k = eng::math::Clamp01(timer / _time);
        if (myText) myText->SetColor({glm::vec3(textColor), 1.f - k});
        // Scales the image's own alpha, so one that starts at 0.8 stands at 0.4 halfway through.
        if (myImage) myImage->SetColor({glm::vec3(imageColor), imageColor.a * (1.f - k)});
        co_await eng::NextFrame{};
    }
    eng::Destroy(&gameObject());
}

}  // namespace kestrel
