/*
 * Runs the card that shows the next character to unlock. Init picks a settings row and starts
 * OpenPage, which sets prevLevel, scales the card in and, when the character is still locked,
 * hands over to FillProgress. Either button records its choice in setChar and starts ClosePage,
 * which reports that choice with the row number. The helpers read gs, arrNumb and prevLevel
 * unchecked, so they may run only after Init has found a row.
 */
#include "ui/characterOpenUI.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelManager.h"
#include "game/playerManager.h"

namespace kestrel {

namespace {
// A fill amount as the log shows it: the shortest digits that give the float back.
std::string Decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}
}  // namespace

void characterOpenUI::Init() {
    ml = playerManager::Instance ? playerManager::Instance->mainLevel : 0;
    gs = levelManager::Instance ? levelManager::Instance->_gameplaySettingsSo : nullptr;
    arrNumb = kNoRow;
    if (gs) {
        const auto& rows = gs->characterProgression;
        for (size_t i = 0; i < rows.size(); ++i) {
            // The first match wins, so the rows need rising open levels for it to be the next
            // character. With open levels 0, 5 and 9, ml 5 gives row 1, ml 6 gives row 2 and ml 10
            // gives none. A row with open level 0 is skipped, even when ml is 0.
            if (rows[i].openLevel >= ml && rows[i].openLevel != 0) {
                arrNumb = static_cast<int32_t>(i);
                break;
            }
        }
    }
    // Missing settings end here too, which is why the code after this point uses gs without a null
    // check.
    if (arrNumb == kNoRow) {
        gameObject().SetActive(false);
        return;
    }
    StartCoroutine(OpenPage(kOpenTime));
}

int32_t characterOpenUI::OpenLevel() const {
    return gs->characterProgression[static_cast<size_t>(arrNumb)].openLevel;
}

// Needs prevLevel, which OpenPage sets. With prevLevel 5 and an open level of 9, level 5 gives 0,
// level 6 gives 0.25 and level 7 gives 0.5.
float characterOpenUI::Progress(int32_t level) const {
    return eng::math::InverseLerp(static_cast<float>(prevLevel), static_cast<float>(OpenLevel()),
                                  static_cast<float>(level));
}

int32_t characterOpenUI::RoundedPercent(float fill) { return eng::math::RoundToInt(fill * 100.f); }

void characterOpenUI::SetPercent(int32_t percent) {
    if (percentText) percentText->SetText(std::to_string(percent) + "%");
}

void characterOpenUI::ShowUnlocked() {
    if (percentText) percentText->gameObject().SetActive(false);
    if (radialImageObj) radialImageObj->SetActive(true);
    if (fillImage) fillImage->SetFillAmount(1.f);
    if (succImageObj) succImageObj->SetActive(true);
    if (goButtonObj) goButtonObj->SetActive(true);
    if (nextButtonObj) nextButtonObj->SetActive(false);
}

void characterOpenUI::ShowProgress() {
    if (percentText) percentText->gameObject().SetActive(true);
    if (radialImageObj) radialImageObj->SetActive(false);
    if (succImageObj) succImageObj->SetActive(false);
    if (nextButtonObj) nextButtonObj->SetActive(true);
    if (goButtonObj) goButtonObj->SetActive(false);
}

eng::Routine characterOpenUI::OpenPage(float _time) {
    // The fill counts from the previous character's open level; the first row has none before it
    // and counts from 0.
    prevLevel =
        arrNumb == 0 ? 0 : gs->characterProgression[static_cast<size_t>(arrNumb - 1)].openLevel;
    eng::Image* background = GetComponent<eng::Image>();
    if (background) background->SetAlpha(0.f);
    if (container) container->SetLocalScale(glm::vec3{0.f});
    const auto icon =
        eng::SpriteCatalog::Get(gs->characterProgression[static_cast<size_t>(arrNumb)].charIcon);
    if (fillImage) fillImage->SetSprite(icon);
    if (bkgIconImage) bkgIconImage->SetSprite(icon);
    // Init chose a row whose open level is at least ml, so equality means unlocked now and any
    // difference means it is still ahead.
    const bool unlocked = ml == OpenLevel();
    if (unlocked) {
        ShowUnlocked();
        eng::Log("CHARACTER succstart open page ");
    } else {
        ShowProgress();
        // The card opens at the fill of the level before, so that FillProgress can then show this
        // level's gain.
        const float fill = Progress(ml - 1);
        if (fillImage) fillImage->SetFillAmount(fill);
        SetPercent(RoundedPercent(fill));
        eng::Log("CHARACTER start open page " + Decimal(fill));
    }

    float timer = 0.f;
    // Time is added before drawing, so the step that passes _time is clamped to k = 1. With _time
    // 0 the loop is skipped and nothing is divided by zero.
    while (timer < _time) {
        timer += eng::Time::deltaTime;
        const float k = eng::math::Clamp01(timer / _time);
        if (background) background->SetAlpha(k);
        if (container) container->SetLocalScale(glm::vec3{k});
        co_await eng::NextFrame{};
    }
    if (background) background->SetAlpha(1.f);
    if (container) container->SetLocalScale(glm::vec3{1.f});

    if (unlocked) {
        ShowUnlocked();
        eng::Log("CHAR VISUALIZE SUCC");
    } else {
        ShowProgress();
        eng::Log("CHAR VIS ml " + std::to_string(ml) + " prevLev " + std::to_string(prevLevel));
        StartCoroutine(FillProgress(kFillTime));
    }
}

eng::Routine characterOpenUI::FillProgress(float _time) {
    const float start = Progress(ml - 1);
    const float end = Progress(ml);
    // The percentage runs between the rounded end values, so it starts and stops on the same
    // numbers a still card would show. Going from 0.25 to 0.5, halfway gives a fill of 0.375 and
    // 37.5, shown as 38%.
    const auto startPercent = static_cast<float>(RoundedPercent(start));
    const auto endPercent = static_cast<float>(RoundedPercent(end));
    if (fillImage) fillImage->SetFillAmount(start);
    SetPercent(RoundedPercent(start));
    float timer = 0.f;
    while (timer < _time) {
        timer += eng::Time::deltaTime;
        const float k = eng::math::Clamp01(timer / _time);
        if (fillImage) fillImage->SetFillAmount(start + (end - start) * k);
        SetPercent(eng::math::RoundToInt(startPercent + (endPercent - startPercent) * k));
        co_await eng::NextFrame{};
    }
}

void characterOpenUI::PressNextButton() {
    // Set before the coroutine starts, because ClosePage reads it when it raises the event.
    setChar = false;
    StartCoroutine(ClosePage(kCloseTime));
}

void characterOpenUI::PressGoButton() {
    setChar = true;
    StartCoroutine(ClosePage(kCloseTime));
}

eng::Routine characterOpenUI::ClosePage(float _time) {
    eng::Image* background = GetComponent<eng::Image>();
    float timer = 0.f;
    while (timer < _time) {
        timer += eng::Time::deltaTime;
        const float k = eng::math::Clamp01(timer / _time);
        if (container) container->SetLocalScale(glm::vec3{1.f - k});
        if (background) background->SetAlpha(1.f - k);
        co_await eng::NextFrame{};
    }
    // Raised before the page is deactivated, since deactivation ends the page's coroutines, this
    // one included.
    OnFinishCharacterOpen.Raise(setChar, arrNumb);
    gameObject().SetActive(false);
}

}  // namespace kestrel
