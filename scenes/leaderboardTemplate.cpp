/*
 * Builds the local leaderboard screen and registers its builder under the key localLeaderboard
 * names. The screen is a canvas of its own: a backdrop, a sheet with headings and a fixed set of
 * score rows, a note for an empty list, and two ways to close it. The leaderboardUI component on
 * the root receives the rows, the note and the button presses. Rows hold only placeholder text
 * here.
 */
#include "scenes/leaderboardTemplate.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/uiKit.h"
#include "services/localLeaderboard.h"
#include "ui/leaderboardUI.h"

namespace kestrel {

namespace {
using Icon = eng::SpriteShapes::Icon;
using Align = eng::TextAlignment;
// Above every page of a level scene.
constexpr int kSortingOrder = 100;
// Eight rows at a pitch of 104 run from y = 310 down to -418, so the last band ends at -464, above
// the close button's top at -530. A ninth would end at -568 and run into the button, so more rows
// need a smaller pitch or a new layout.
constexpr int kRows = 8;
constexpr float kRowHeight = 92.f;
constexpr float kRowGap = 12.f;
constexpr float kFirstRowY = 310.f;
constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.1f, 0.78f};
constexpr glm::vec4 kSheet{0.1f, 0.16f, 0.38f, 1.f};
constexpr glm::vec4 kRowTint{0.16f, 0.24f, 0.5f, 1.f};
constexpr glm::vec4 kBestRowTint{0.32f, 0.27f, 0.12f, 1.f};
constexpr glm::vec4 kMuted{0.7f, 0.76f, 0.92f, 1.f};
// Columns, as x offsets from the panel's centre.
constexpr float kRankX = -330.f;
// The headings and the row cells both use these offsets. Their parents are both 840 wide and
// centred on the sheet, so equal offsets line up.
constexpr float kCoinsX = -20.f;
constexpr float kDateX = 250.f;

// Makes one cell, for a heading or a score row alike. Best fit is on so that a long value can
// adapt to the fixed width.
eng::Text* Column(const char* name, eng::Transform& parent, float x, float width, const char* text,
                  float fontSize, glm::vec4 color, Align align) {
    eng::Text* label =
        uiKit::Label(name, parent, uiKit::kCentre, {x, 0}, {width, 80}, text, fontSize, color);
    label->SetAlignment(align);
    label->SetBestFit(true);
    return label;
}

// Builds one score band and returns handles to the parts that change. The index counts down from
// the top: index 2 sits at 310 - 2 * 104 = 102. Index 0 alone gets the warmer band and the gold
// rank, so the best score must go in the first row.
leaderboardUI::row Row(eng::Transform& sheet, int index) {
    const float y = kFirstRowY - index * (kRowHeight + kRowGap);
    eng::Image* band = uiKit::Panel("Score Row", sheet, uiKit::kCentre, {0, y}, {840, kRowHeight},
                                    index == 0 ? kBestRowTint : kRowTint, 30);
    eng::Transform& t = band->transform();
    leaderboardUI::row r;
    r.object = &band->gameObject();
    r.rank = Column("Rank", t, kRankX, 110, "1", 56, index == 0 ? uiKit::kGold : uiKit::kWhite,
                    Align::MiddleCenter);
    // The coin icon spans -237 to -173 and the number's box starts at -140, so the left-aligned
    // amount keeps its distance from the icon at any length.
    uiKit::Icon("Coin", t, {kCoinsX - 185, 0}, 64, Icon::Coin, uiKit::kGold);
    r.coins = Column("Coins", t, kCoinsX + 30, 300, "0", 56, uiKit::kWhite, Align::MiddleLeft);
    r.date = Column("Date", t, kDateX, 290, "", 40, kMuted, Align::MiddleCenter);
    return r;
}

eng::GameObject* Build(eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("Leaderboard Screen", parent);
    root->AddComponent<eng::Canvas>()->SetSortingOrder(kSortingOrder);
    // The backdrop takes every tap, so nothing under the screen reacts while it is open.
    eng::GameObject* backdrop = uiKit::FullScreen("Backdrop", root->transform());
    backdrop->AddComponent<eng::Image>()->SetColor(kBackdrop);
    // Created before the rows and buttons, which are stored in it or subscribe to it.
    auto* page = root->AddComponent<leaderboardUI>();

    eng::Transform& sheet =
        uiKit::Panel("Sheet", root->transform(), uiKit::kCentre, {0, 0}, {940, 1500}, kSheet, 64)
            ->transform();
    // The ribbon reaches y = 765 while the sheet's top is at 750, so it stands 15 above the edge.
    uiKit::Panel("Ribbon", sheet, uiKit::kCentre, {0, 680}, {560, 170}, uiKit::kBlue, 50);
    uiKit::Icon("Trophy", sheet, {-200, 680}, 100, Icon::Star, uiKit::kGold);
    uiKit::Label("Title", sheet, uiKit::kCentre, {40, 680}, {360, 150}, "TOP", 100, uiKit::kGold);

    uiKit::Panel("Local Badge", sheet, uiKit::kCentre, {0, 545}, {720, 80}, uiKit::kOrange, 40);
    uiKit::Label("Local Text", sheet, uiKit::kCentre, {0, 545}, {680, 70},
                 "LOCAL  -  THIS DEVICE ONLY", 40);
    uiKit::Label("Subtitle", sheet, uiKit::kCentre, {0, 470}, {860, 60},
                 "YOUR LIFETIME COINS, BEST FIRST", 38, kMuted);

    eng::GameObject* head =
        uiKit::Widget("Column Head", sheet, uiKit::kCentre, {0, 400}, {840, 70});
    Column("Rank Head", head->transform(), kRankX, 110, "#", 40, kMuted, Align::MiddleCenter);
    Column("Coins Head", head->transform(), kCoinsX + 30, 300, "COINS", 40, kMuted,
           Align::MiddleLeft);
    Column("Date Head", head->transform(), kDateX, 290, "POSTED", 40, kMuted, Align::MiddleCenter);

    // Appended from top to bottom, so an index into page->rows is also the place on the sheet.
    for (int i = 0; i < kRows; ++i) page->rows.push_back(Row(sheet, i));

    eng::GameObject* empty =
        uiKit::Widget("Empty Note", sheet, uiKit::kCentre, {0, 80}, {860, 300});
    uiKit::Icon("Empty Icon", empty->transform(), {0, 90}, 130, Icon::Coin, uiKit::kGold);
    uiKit::Label("Empty Text", empty->transform(), uiKit::kCentre, {0, -40}, {840, 80},
                 "NO SCORES YET", 64);
    uiKit::Label("Empty Hint", empty->transform(), uiKit::kCentre, {0, -115}, {840, 60},
                 "WIN A LEVEL TO POST YOUR COINS", 40, kMuted);
    // The note lies over the area of the upper rows and starts hidden; the page holds it through
    // emptyObj to show it when needed.
    page->emptyObj = empty;
    empty->SetActive(false);

    // This button and the corner cross call the same handler, so both ways of closing behave
    // alike.
    uiKit::Button("Leaderboard Close Button", sheet, uiKit::kCentre, {0, -610}, {520, 160},
                  uiKit::kGreen, "CLOSE", 80)
        ->onClick.Subscribe(page, &leaderboardUI::PressCloseButton);
    eng::Button* cross = uiKit::Button("Leaderboard Close Cross", sheet, uiKit::kTopRight,
                                       {-80, -80}, {120, 120}, uiKit::kRed, nullptr, 0);
    uiKit::Icon("Cross", cross->transform(), {0, 0}, 70, Icon::Cross);
    cross->onClick.Subscribe(page, &leaderboardUI::PressCloseButton);
    return root;
}
}  // namespace

// Must run before the screen is first requested by its key; the widgets are made when the builder
// is called, not here.
void leaderboardTemplate::Register() {
    eng::Templates::Register(localLeaderboard::kScreenTemplate, Build);
}

}  // namespace kestrel
