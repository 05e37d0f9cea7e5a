// The ad screens and the privacy window read at phone size, and the banner shown during the
// race covers none of the race's buttons: every label fits its box, and everything tappable
// on the pages of a race, with the mode buttons' captions, sits above the banner's strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levelPagesFixture.h"
#include "scenes/adTemplates.h"
#include "scenes/privacyWindowTemplate.h"
#include "services/localAdMediationSdk.h"
#include "services/localAdPage.h"

namespace {

class adLooks : public levelPagesTest {
  protected:
    // Lowest edge of the graphic in canvas units above the bottom of the screen.
    static float BottomAboveScreenEdge(const eng::Graphic& graphic) {
        const eng::RectTransform& rt = graphic.rectTransform();
        const eng::Rect r = rt.rect();
        const glm::mat3 toScreen = rt.localToScreen();
        float bottom = 1e9f;
        for (glm::vec2 corner :
             {r.min, r.max(), glm::vec2{r.min.x, r.max().y}, glm::vec2{r.max().x, r.min.y}})
            bottom = std::min(bottom, (toScreen * glm::vec3(corner, 1.f)).y);
        return bottom / rt.canvas()->scaleFactor();
    }
    static void ExpectLabelsFit(eng::GameObject& root) {
        std::vector<eng::Text*> labels;
        root.GetComponentsInChildren(labels, true);
        ASSERT_FALSE(labels.empty()) << root.name();
        for (eng::Text* label : labels) {
            if (label->text().empty()) continue;
            const glm::vec2 box = label->rectTransform().rect().size;
            const glm::vec2 used = label->preferredSize();
            if (!label->wrap())
                EXPECT_LE(used.x, box.x + 0.5f) << '"' << label->text() << "\" is too wide";
            EXPECT_LE(used.y, box.y + 0.5f) << '"' << label->text() << "\" is too tall";
        }
    }
};

TEST_F(adLooks, NothingTappableOnARacesPagesLiesUnderTheBanner) {
    StartLevel();
    // What is on screen from the green lamp until the level is left.
    for (eng::GameObject* page : {ui->buttonsPanelObj.get(), ui->finalObj.get(),
                                  ui->winPageObj.get(), ui->loosePageObj.get()}) {
        ASSERT_TRUE(page);
        page->SetActive(true);
        Frame();
        std::vector<eng::Button*> buttons;
        page->GetComponentsInChildren(buttons, true);
        std::vector<eng::Graphic*> clear;
        for (eng::Button* button : buttons) {
            // A button made by the kit shows a darker base a little below its face.
            std::vector<eng::Graphic*> parts;
            button->transform().parent()->gameObject().GetComponentsInChildren(parts, true);
            clear.insert(clear.end(), parts.begin(), parts.end());
        }
        // The mode buttons' captions belong to the buttons too; on the gauge, which takes
        // taps anywhere, the hint shows where to tap.
        if (page == ui->buttonsPanelObj.get()) page->GetComponentsInChildren(clear, true);
        if (page == ui->finalObj.get())
            page->transform().Find("Tutor Text")->gameObject().GetComponentsInChildren(clear, true);
        ASSERT_FALSE(clear.empty()) << page->name();
        for (const eng::Graphic* graphic : clear)
            EXPECT_GE(BottomAboveScreenEdge(*graphic), kestrel::adTemplates::kBannerHeight)
                << graphic->gameObject().name() << " on " << page->name();
        page->SetActive(false);
    }
}

TEST_F(adLooks, TheAdScreensAndThePrivacyWindowKeepTheirWordsInTheirBoxes) {
    kestrel::adTemplates::Register();
    eng::GameObject* page =
        eng::Templates::Instantiate(kestrel::localAdMediationSdk::kPageTemplate);
    ASSERT_TRUE(page);
    auto* ad = page->GetComponent<kestrel::localAdPage>();
    ASSERT_TRUE(ad);
    // The longest texts the page writes.
    ad->Open(kestrel::localAdPage::kind::rewarded, 30.f);
    ad->SetPersonalised(true);
    ExpectLabelsFit(*page);
    ad->SetPersonalised(false);
    ad->Open(kestrel::localAdPage::kind::interstitial, 30.f);
    ExpectLabelsFit(*page);

    eng::GameObject* banner =
        eng::Templates::Instantiate(kestrel::localAdMediationSdk::kBannerTemplate);
    ASSERT_TRUE(banner);
    ExpectLabelsFit(*banner);

    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* window = eng::GameObject::Create("Privacy Window", &canvas->transform());
    eng::RectTransform::Of(*window).Stretch();
    kestrel::privacyWindowTemplate::Build(*window);
    ExpectLabelsFit(*window);
}

}  // namespace
