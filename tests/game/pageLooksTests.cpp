// The level pages read at phone size: every label fits its box, also with the longest values
// the game writes into it, and a button shows by its tint whether it can be used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levelPagesFixture.h"
#include "ui/characterOpenUI.h"
#include "ui/chestOpenUI.h"
#include "ui/startPageUI.h"

namespace {

// Inspects the level's pages after StartLevel(), which both tests call before touching any page.
// One test writes long values into the labels and then measures every label found against its own
// box. The other looks buttons up by object name and compares their tints, first on the start
// page, then on the win page before and after the reward is declined.
class PageLooks : public levelPagesTest {
  protected:
    // A missing object or button is recorded as a failure and gives a fully transparent tint,
    // which matches neither constant below, so the test goes on without following a null pointer.
    glm::vec4 TintOf(const char* name) {
        eng::GameObject* root = Find(name);
        EXPECT_NE(root, nullptr) << name;
        eng::Button* button = root ? root->GetComponentInChildren<eng::Button>(true) : nullptr;
        EXPECT_NE(button, nullptr) << name;
        return button ? button->targetGraphic()->stateTint() : glm::vec4{0.f};
    }
};

constexpr glm::vec4 kAvailable{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kUnavailable{0.5f, 0.5f, 0.5f, 1.f};

TEST_F(PageLooks, EveryLabelFitsItsBoxWithTheLongestValuesItShows) {
    StartLevel();
    auto* start = ui->startPageObj->GetComponent<kestrel::startPageUI>();
    hud->moneyText->SetText("99999");
    win->moneyWinText->SetText("999");
    for (eng::Text* text : {hud->levelText.get(), hud->curLevelText.get(),
                            hud->nextAwardLevelText.get(), hud->lastAwardLevelText.get()})
        text->SetText("999");
    // The label shows the level one higher than the stored number: an openLevel of 9 would read
    // "AVAILABLE 10 LEVEL".
    const int lastOpen = level->_gameplaySettingsSo->characterProgression.back().openLevel;
    start->lockText->SetText("AVAILABLE " + std::to_string(lastOpen + 1) + " LEVEL");
    win->characterPageObj->GetComponent<kestrel::characterOpenUI>()->percentText->SetText("100%");
    win->chestPageObj->GetComponent<kestrel::chestOpenUI>()->rewartText->SetText("999");

    std::vector<eng::Text*> labels;
    ui->transform().gameObject().GetComponentsInChildren(labels, true);
    // Without this, a search that found no labels would let the loop below pass unchecked.
    ASSERT_GT(labels.size(), 20u);
    for (eng::Text* label : labels) {
        const glm::vec2 box = label->rectTransform().rect().size;
        const glm::vec2 used = label->preferredSize();
        // Half a unit of slack absorbs rounding: a box 100 wide accepts text up to 100.5.
        EXPECT_LE(used.x, box.x + 0.5f)
            << '"' << label->text() << "\" is too wide " << used.x << " > " << box.x;
        EXPECT_LE(used.y, box.y + 0.5f) << '"' << label->text() << "\" is too tall";
    }
}

TEST_F(PageLooks, AvailableButtonsAreWhiteAndUnavailableOnesGrey) {
    StartLevel();
    struct Case {
        const char* button;
        glm::vec4 tint;
    };
    for (const Case& c : {Case{"Start Button", kAvailable}, Case{"Char Left", kAvailable},
                          Case{"Map Button", kAvailable}, Case{"Skins Button", kAvailable},
                          Case{"Leaderboard Button", kAvailable}})
        EXPECT_EQ(TintOf(c.button), c.tint) << c.button;

    // Set before the win page opens, so the page already has a reward to work with.
    level->finalMultiplier = 10;
    ui->ActivateWinPage();
    Frame();
    EXPECT_EQ(TintOf("No Thanx Button"), kAvailable);
    win->PressNoThanxButton();
    Frame();
    // Declining greys both buttons, not just the one pressed.
    for (const char* button : {"Mult Button", "No Thanx Button"})
        EXPECT_EQ(TintOf(button), kUnavailable) << button << " after declining";
}

}  // namespace
