// The UI canvas headless: rectangle layout, canvas scaling, hit testing and clicks, fills,
// toggles, state tints and text layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/WorldText.h"

namespace {

using glm::vec2;
// Time step handed to world.Step, one frame at 60 Hz.
constexpr float kFrame = 1.f / 60.f;

// Counts the clicks and toggle changes it is subscribed to.
class Clicks : public eng::Behaviour {
  public:
    int count = 0;
    // Reported states in the order they came, so a test can compare the whole sequence and not
    // just how many events there were.
    std::vector<bool> values;
    void OnClick() { ++count; }
    void OnValue(bool on) { values.push_back(on); }
};

// Each test gets a fresh fixture, and with it a new world holding one canvas and one click
// counter. The world is a member, so it already exists when SetUp creates the objects. canvas and
// counter are plain pointers that the fixture never deletes.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The size is set before the canvas exists. At 1080 x 1920 the canvas scale is 1, so a
        // canvas unit is one screen pixel and the canvas centre lands on (540, 960); the expected
        // numbers in the tests rest on that.
        eng::Input::SetHeadlessScreenSize({1080, 1920});
        canvas = eng::GameObject::Create("Canvas")->AddComponent<eng::Canvas>();
        counter = eng::GameObject::Create("Counter")->AddComponent<Clicks>();
    }
    // The headless size is static state that outlives the fixture, and some tests change it, so it
    // is put back for whatever runs next.
    void TearDown() override { eng::Input::SetHeadlessScreenSize({1080, 1920}); }

    // A null parent means the canvas itself. Siblings are drawn in the order they are created, so
    // a widget made later lies on top of an earlier one.
    eng::RectTransform& Widget(const std::string& name, eng::Transform* parent = nullptr) {
        auto* object = eng::GameObject::Create(name, parent ? parent : &canvas->transform());
        return eng::RectTransform::Of(*object);
    }
    // The anchors and pivot stay at their defaults, which are the centre, so position is the
    // offset of the image's centre from its parent's centre.
    eng::Image* ImageAt(const std::string& name, vec2 position, vec2 size,
                        eng::Transform* parent = nullptr) {
        eng::RectTransform& rt = Widget(name, parent);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt.gameObject().AddComponent<eng::Image>();
    }
    // The buttons made here all share one counter. Its count tells that a click happened but not
    // on which button; tests with several buttons use HitTest or pressed() to tell them apart.
    eng::Button* ButtonAt(const std::string& name, vec2 position, vec2 size = {300, 120}) {
        eng::Image* image = ImageAt(name, position, size);
        auto* button = image->gameObject().AddComponent<eng::Button>();
        button->onClick.Subscribe(counter, &Clicks::OnClick);
        return button;
    }
    // Screen point of a canvas point (the canvas is centred on the screen).
    vec2 Screen(vec2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
    // One step handles both the press and the release of the injected tap, so a click has been
    // delivered by the time this returns.
    void Tap(vec2 screen) {
        eng::Input::InjectTap(screen);
        world.Step(kFrame);
    }
    // Screen-space min and max corners of a widget's rectangle.
    static std::pair<vec2, vec2> ScreenBox(const eng::RectTransform& rt) {
        // Only two opposite corners are transformed, then sorted per axis because a rotation can
        // swap them. The result is the true box as long as the widget is turned by multiples of 90
        // degrees.
        const glm::mat3 m = rt.localToScreen();
        const eng::Rect r = rt.rect();
        const vec2 a = vec2(m * glm::vec3(r.min, 1.f));
        const vec2 b = vec2(m * glm::vec3(r.max(), 1.f));
        return {glm::min(a, b), glm::max(a, b)};
    }

    eng::World world;
    eng::Canvas* canvas = nullptr;
    Clicks* counter = nullptr;
};

// A thousandth of a pixel absorbs float rounding while still catching a real layout error.
void ExpectNear(vec2 actual, vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// ---- layout ----

struct LayoutCase {
    const char* name;
    // Anchors and pivot are fractions, with (0, 0) at the bottom left and (1, 1) at the top right.
    // sizeDelta is added to the span between the anchors. For "stretched with insets" the span is
    // 1080 x 1920, so (-100, -200) leaves 980 x 1720; centred on (540, 960) that covers 50..1030
    // by 100..1820.
    vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    vec2 expectMin, expectMax;  // on a 1080 x 1920 screen
};

TEST_F(UiTest, AnchorsAndPivotsPlaceRectangles) {
    // The cases mix point anchors, where sizeDelta is the size itself, with stretched ones, where
    // it is a difference. In "top-left corner" the anchor is at (0, 1920) and the offset (20, -30)
    // puts the widget's own top-left corner at (20, 1890), so a 200 x 100 box reaches down to y
    // 1790.
    const LayoutCase cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {440, 910},
         {640, 1010}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {20, 1790}, {220, 1890}},
        {"bottom-right corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {100, 50},
         {970, 10},
         {1070, 60}},
        {"pivot at its own corner",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {540, 960},
         {640, 1060}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-100, -200},
         {50, 100},
         {1030, 1820}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 150}, {0, 1770}, {1080, 1920}},
        {"off-centre pivot on stretched anchors",
         {0, 0},
         {1, 0},
         {0, 0},
         {40, 20},
         {-80, 60},
         {40, 20},
         {1040, 80}},
    };
    for (const LayoutCase& c : cases) {
        // The widgets pile up on one canvas without disturbing each other, since each is placed
        // against the canvas and not against its siblings.
        eng::RectTransform& rt = Widget(c.name);
        rt.Place(c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        const auto [lo, hi] = ScreenBox(rt);
        ExpectNear(lo, c.expectMin, c.name);
        ExpectNear(hi, c.expectMax, c.name);
        // Reading the position back must give what was put in, whatever the anchors and pivot.
        ExpectNear(rt.anchoredPosition(), c.anchoredPosition, c.name);
    }
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParent) {
    eng::RectTransform& panel = Widget("panel");
    panel.Place({0, 1}, {0, 1}, {0, 1}, {100, -100}, {400, 300});  // (100..500, 1520..1820)
    eng::RectTransform& inner = Widget("inner", &panel.transform());
    // The first pair insets the left and bottom, the second the right and top: 100 + 10 and 1520 +
    // 20 give the lower corner, 500 - 30 and 1820 - 40 the upper one.
    inner.Stretch({10, 20}, {30, 40});
    const auto [lo, hi] = ScreenBox(inner);
    ExpectNear(lo, {110, 1540}, "stretched child");
    ExpectNear(hi, {470, 1780}, "stretched child");

    // The pivot is where localPosition puts a widget relative to its parent's pivot, so
    // moving and scaling the Transform (as tweens do) moves and grows it around the pivot.
    eng::RectTransform& badge = Widget("badge", &panel.transform());
    badge.SetSizeDelta({100, 100});
    // The panel's pivot is its top-left corner at (100, 1820), so this offset puts the badge's
    // pivot at (300, 1670). At half scale the 100-unit badge reaches 25 to each side, which gives
    // 275..325 by 1645..1695.
    badge.transform().SetLocalPosition({200, -150, 0});  // the panel's centre
    badge.transform().SetLocalScale({0.5f, 0.5f, 1.f});
    const auto [blo, bhi] = ScreenBox(badge);
    ExpectNear(blo, {275, 1645}, "scaled badge");
    ExpectNear(bhi, {325, 1695}, "scaled badge");
}

TEST_F(UiTest, AnchorSettersKeepTheAnchoredPosition) {
    eng::RectTransform& rt = Widget("w");
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({30, 40});
    // The offset is kept and the widget moves with its anchor. The anchor is now at (0, 1920), so
    // the pivot lands on (30, 1960) and the lower corner of the 100 x 100 box on (-20, 1910).
    rt.SetAnchors({0, 1}, {0, 1});
    ExpectNear(rt.anchoredPosition(), {30, 40}, "after anchors");
    ExpectNear(ScreenBox(rt).first, {-20, 1910}, "pivot at the top-left anchor");
    // With the pivot at the top-left corner, that corner takes over the point (30, 1960) and the
    // box hangs below it, so its lowest y is 1860.
    rt.SetPivot({0, 1});
    ExpectNear(ScreenBox(rt).first, {30, 1860}, "after pivot");
}

struct ScaleCase {
    // Screen size in pixels; expectCanvas is the same screen measured in canvas units, that is,
    // the screen divided by the scale.
    glm::ivec2 screen;
    float expectScale;
    vec2 expectCanvas;
};

TEST_F(UiTest, CanvasFitsTheReferenceOnEveryScreen) {
    // The scale is the smaller of width / 1080 and height / 1920, so the whole reference area
    // fits. On the tablet these are 1.422 and 1.067; the second wins and the width becomes 1536 /
    // 1.067 = 1440 units.
    const ScaleCase cases[] = {
        {{1080, 1920}, 1.f, {1080, 1920}},
        {{540, 960}, 0.5f, {1080, 1920}},
        {{1080, 2340}, 1.f, {1080, 2340}},              // a taller phone gets more height
        {{1536, 2048}, 2048.f / 1920.f, {1440, 1920}},  // a tablet gets more width
    };
    for (const ScaleCase& c : cases) {
        eng::Input::SetHeadlessScreenSize(c.screen);
        // Refresh takes up the new screen size at once, so no frame has to be stepped here.
        canvas->Refresh();
        EXPECT_NEAR(canvas->scaleFactor(), c.expectScale, 1e-5f) << c.screen.x;
        ExpectNear(canvas->size(), c.expectCanvas, "canvas size");
    }
    // A match value of 0 looks at the width alone. The screen is still the last case's 1536 x
    // 2048, and the new scale can be read without another Refresh.
    canvas->SetScaleMode(eng::Canvas::ScaleMode::MatchWidthOrHeight, 0.f);
    EXPECT_NEAR(canvas->scaleFactor(), 1536.f / 1080.f, 1e-5f) << "matching the width";
}

TEST_F(UiTest, WidgetsKeepTheirAnchorWhenTheScreenChanges) {
    eng::RectTransform& top = Widget("top");
    // Anchor and pivot are both the middle of the top edge, so the widget hangs 30 units under it
    // on a screen of any height.
    top.Place({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {200, 100});
    eng::RectTransform& child = Widget("child", &top.transform());
    child.Place({1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
    eng::Input::SetHeadlessScreenSize({1080, 2340});
    // The step makes the canvas notice the new height. The top edge moves from 1920 to 2340, so
    // the widget's top goes to 2310, and the child has to follow its parent although nothing was
    // set on either of them.
    world.Step(kFrame);
    ExpectNear(ScreenBox(top).second, {640, 2310}, "still 30 below the top");
    ExpectNear(ScreenBox(child).second, {640, 2310}, "still in its parent's corner");
    ExpectNear(top.anchoredPosition(), {0, -30}, "anchored position");
}

TEST_F(UiTest, GridPlacesActiveChildrenInCentredRows) {
    eng::RectTransform& panel = Widget("panel");
    panel.SetSizeDelta({700, 800});  // x -350..350, top at 400
    auto* grid = panel.gameObject().AddComponent<eng::GridLayout>();
    grid->cellSize = {200, 200};
    grid->spacing = {20, 20};
    std::vector<eng::RectTransform*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(&Widget("cell", &panel.transform()));
    // An inactive child takes no slot: cells 4 and 5 move up to fill the second row, as the list
    // of placed cells expects.
    cells[3]->gameObject().SetActive(false);
    world.Step(kFrame);

    // Three cells and two gaps need 3 * 200 + 2 * 20 = 640 of the 700 units; a fourth column would
    // need 860.
    EXPECT_EQ(grid->ColumnCount(), 3);
    // Centres relative to the panel's centre. A column step is 220, so a full row sits at -220, 0
    // and 220, while the short last row of two is centred at -110 and 110. The first row's centre
    // is half a cell below the top, at 400 - 100 = 300, and the next is 220 lower.
    const vec2 expected[] = {{-220, 300}, {0, 300}, {220, 300}, {-110, 80}, {110, 80}};
    const eng::RectTransform* placed[] = {cells[0], cells[1], cells[2], cells[4], cells[5]};
    for (size_t i = 0; i < 5; ++i) {
        ExpectNear(vec2(placed[i]->transform().localPosition()), expected[i], "cell centre");
        ExpectNear(placed[i]->size(), {200, 200}, "cell size");
    }

    // Laid out every frame, a settled grid touches nothing; a new cell size still reaches
    // the widgets inside the cells.
    eng::RectTransform& badge = Widget("badge", &cells[0]->transform());
    badge.Place({1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40});
    world.Step(kFrame);
    // The version is taken after one settling frame and must be the same a frame later. A grid
    // that wrote equal positions again every frame would raise it and make the widgets below look
    // moved.
    const uint64_t settled = badge.transform().poseVersion();
    world.Step(kFrame);
    EXPECT_EQ(badge.transform().poseVersion(), settled);
    grid->cellSize = {160, 160};
    world.Step(kFrame);
    // The badge hangs in the cell's top-right corner. With cells of 160 units that corner is 80
    // from the cell's centre on both axes, so the badge moves only if the resize is passed down to
    // it.
    ExpectNear(vec2(badge.transform().localPosition()), {80, 80}, "badge in the corner");

    // A hidden grid waits; it is laid out on the first frame it shows.
    panel.gameObject().SetActive(false);
    // The size is changed while the panel is inactive. The cells must keep 160 for now and take up
    // 100 on the first step after the panel shows again.
    grid->cellSize = {100, 100};
    world.Step(kFrame);
    ExpectNear(cells[0]->size(), {160, 160}, "hidden: left alone");
    panel.gameObject().SetActive(true);
    world.Step(kFrame);
    ExpectNear(cells[0]->size(), {100, 100}, "shown: laid out");
}

// ---- hit testing and clicks ----

TEST_F(UiTest, ClickGoesToTheTopMostInteractableButton) {
    // The buttons are 300 wide with centres at 0, 50 and 100, so they cover -150..150, -100..200
    // and -50..250. Being siblings, the last one made is drawn on top.
    eng::Button* below = ButtonAt("below", {0, 0});
    eng::Button* above = ButtonAt("above", {50, 0});
    eng::Button* disabled = ButtonAt("disabled", {100, 0});
    disabled->SetInteractable(false);
    // The fixture's canvas is enough for the system to exist, and HitTest answers from the current
    // state of the widgets without a frame being stepped.
    auto& system = *world.FindSystem<eng::CanvasSystem>();
    const vec2 overlap = Screen({100, 0});  // under all three

    EXPECT_EQ(system.HitTest(overlap), above) << "the disabled one on top is passed through";
    Tap(overlap);
    EXPECT_EQ(counter->count, 1);

    above->SetInteractable(false);
    EXPECT_EQ(system.HitTest(overlap), below);
    // The two upper buttons go inactive as whole objects, images included, so they neither take
    // the pointer nor block it.
    above->gameObject().SetActive(false);
    disabled->gameObject().SetActive(false);
    EXPECT_EQ(system.HitTest(overlap), below) << "inactive widgets are not there";
    // The rightmost button ends at x 250, well short of 400.
    EXPECT_EQ(system.HitTest(Screen({400, 0})), nullptr) << "nothing under the point";
    // Disabling only the Button leaves its object and image active, yet the hit test must not
    // return the button.
    below->SetEnabled(false);
    EXPECT_EQ(system.HitTest(Screen({0, 0})), nullptr) << "a disabled button takes nothing";
}

TEST_F(UiTest, PlainImagesBlockAndChildrenOfAButtonClickIt) {
    eng::Button* button = ButtonAt("button", {0, 0});
    // An icon and a label inside the button: hits on them belong to the button.
    ImageAt("icon", {-50, 0}, {60, 60}, &button->transform());
    auto& label = Widget("label", &button->transform());
    label.gameObject().AddComponent<eng::Text>()->SetText("PLAY");
    auto& system = *world.FindSystem<eng::CanvasSystem>();
    EXPECT_EQ(system.HitTest(Screen({-50, 0})), button);
    EXPECT_EQ(system.HitTest(Screen({20, 0})), button);

    // A page drawn over it blocks the press, unless it does not catch the pointer.
    eng::Image* page = ImageAt("page", {0, 0}, {1080, 1920});
    EXPECT_EQ(system.HitTest(Screen({0, 0})), nullptr);
    Tap(Screen({0, 0}));
    EXPECT_EQ(counter->count, 0);
    // An image that is no raycast target is passed over by the hit test, though it is still drawn.
    page->SetRaycastTarget(false);
    EXPECT_EQ(system.HitTest(Screen({0, 0})), button);
}

TEST_F(UiTest, HigherCanvasesTakeThePointerFirst) {
    eng::Button* low = ButtonAt("low", {0, 0});
    auto* overlay = eng::GameObject::Create("Overlay")->AddComponent<eng::Canvas>();
    // The order between canvases is decided by the sorting order, and only within one canvas by
    // the order of the widgets. Going from 5 to -5 puts the overlay under the fixture's canvas,
    // and the next HitTest already sees it.
    overlay->SetSortingOrder(5);
    auto& rt = eng::RectTransform::Of(*eng::GameObject::Create("cover", &overlay->transform()));
    rt.SetSizeDelta({400, 400});
    auto* high =
        rt.gameObject().AddComponent<eng::Image>()->gameObject().AddComponent<eng::Button>();
    auto& system = *world.FindSystem<eng::CanvasSystem>();
    EXPECT_EQ(system.HitTest(Screen({0, 0})), high);
    overlay->SetSortingOrder(-5);
    EXPECT_EQ(system.HitTest(Screen({0, 0})), low);
}

TEST_F(UiTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    eng::Button* a = ButtonAt("a", {-300, 0});
    ButtonAt("b", {300, 0});
    // The pointer is injected as held down. Unlike a tap, it stays pressed until a later injection
    // releases it.
    eng::Input::InjectPointer(a->GetComponent<eng::RectTransform>()->screenCenter(), true);
    world.Step(kFrame);
    EXPECT_TRUE(a->pressed());
    eng::Input::InjectPointer(Screen({300, 0}), true);  // slide onto b
    world.Step(kFrame);
    EXPECT_FALSE(a->pressed()) << "the pressed look leaves with the finger";
    // The press began on a and the release happens over b. Both buttons feed the same counter, so
    // a count of 0 shows that neither was clicked.
    eng::Input::InjectPointer(Screen({300, 0}), false);
    world.Step(kFrame);
    EXPECT_EQ(counter->count, 0);

    // Held, then released over it on a later frame: one click.
    eng::Input::InjectPointer(Screen({-300, 0}), true);
    world.Step(kFrame);
    world.Step(kFrame);
    eng::Input::InjectPointer(Screen({-300, 0}), false);
    world.Step(kFrame);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(UiTest, ButtonsFollowTheirTransformScaleAndRotation) {
    eng::Button* button = ButtonAt("b", {0, 0}, {400, 100});
    auto& system = *world.FindSystem<eng::CanvasSystem>();
    // The 400 x 100 button now covers x -50..50 and y -200..200, so a point 150 up hits it and a
    // point 150 to the side misses.
    button->transform().SetLocalEulerAngles({0, 0, 90});  // now 100 wide, 400 tall
    EXPECT_EQ(system.HitTest(Screen({0, 150})), button);
    EXPECT_EQ(system.HitTest(Screen({150, 0})), nullptr);
    // A scale of zero leaves the button without area and its matrix without an inverse. The hit
    // test has to answer with a miss, even at the button's own centre.
    button->transform().SetLocalScale({0, 0, 0});  // grown in from nothing by a tween
    EXPECT_EQ(system.HitTest(Screen({0, 0})), nullptr);

    // A plain Transform between the canvas and a widget moves it like any parent.
    auto* group = eng::GameObject::Create("Group", &canvas->transform());
    // The group is no widget and has no rectangle of its own, but its offset still counts: the
    // inner image sits at 0 inside it and so at 200 on the canvas. The first button is still
    // scaled to zero and does not get in the way.
    group->transform().SetLocalPosition({200, 0, 0});
    eng::Image* inner = ImageAt("inner", {0, 0}, {100, 100}, &group->transform());
    auto* innerButton = inner->gameObject().AddComponent<eng::Button>();
    EXPECT_EQ(system.HitTest(Screen({200, 0})), innerButton);
    ExpectNear(inner->rectTransform().screenCenter(), Screen({200, 0}), "through the group");
}

TEST_F(UiTest, StateTintsMultiplyTheGameColour) {
    eng::Button* button = ButtonAt("b", {0, 0});
    auto* image = button->GetComponent<eng::Image>();
    image->SetColor({0.5f, 0.5f, 0.5f, 1.f});  // greyed by game code, still interactive
    // The tint is a factor multiplied channel by channel with the image's own colour, so the test
    // compares with the product and does not depend on the tint's value.
    const glm::vec4 pressed = button->tints().pressed;
    eng::Input::InjectPointer(Screen({0, 0}), true);
    world.Step(kFrame);
    EXPECT_EQ(image->drawColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.f) * pressed);
    // A press also shrinks the drawing. That goes through drawScale and leaves the Transform's own
    // scale to the game.
    EXPECT_LT(button->GetComponent<eng::RectTransform>()->drawScale(), 1.f);
    eng::Input::InjectPointer(Screen({0, 0}), false);
    world.Step(kFrame);
    EXPECT_EQ(image->drawColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    // The tint shows at once, without a step. Only drawColor changes; color() goes on returning
    // what the game set.
    button->SetInteractable(false);
    EXPECT_EQ(image->drawColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.f) * button->tints().disabled);
    EXPECT_EQ(image->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.f)) << "the game's colour is kept";

    // A disabled button whose image came after it still looks disabled once running.
    eng::RectTransform& late = Widget("late");
    auto* lateButton = late.gameObject().AddComponent<eng::Button>();
    // No image exists yet for this call to tint, so the disabled look has to be applied once the
    // frame runs. The new image is white, which makes its drawn colour equal to the tint itself.
    lateButton->SetInteractable(false);
    auto* lateImage = late.gameObject().AddComponent<eng::Image>();
    world.Step(kFrame);
    EXPECT_EQ(lateImage->drawColor(), lateButton->tints().disabled);
}

TEST_F(UiTest, DisabledButtonsGreyTheirIconsButPressingDarkensOnlyTheFace) {
    eng::Button* button = ButtonAt("b", {0, 0});
    // The icon is a plain image below the button, with no button of its own, so it belongs to the
    // outer button's look.
    eng::Image* icon = ImageAt("icon", {0, 0}, {40, 40}, &button->transform());
    const glm::vec4 white{1.f};

    eng::Input::InjectPointer(Screen({0, 0}), true);
    world.Step(kFrame);
    EXPECT_EQ(icon->drawColor(), white) << "a press darkens the face alone";
    eng::Input::InjectPointer(Screen({0, 0}), false);
    world.Step(kFrame);

    eng::Button* inner = ButtonAt("inner", {0, 0});
    // The inner button becomes a descendant like the icon, but it is a control of its own. The
    // disabled tint has to stop at it and leave its face white.
    inner->transform().SetParent(&button->transform(), false);
    auto* innerFace = inner->GetComponent<eng::Image>();
    button->SetInteractable(false);
    EXPECT_EQ(icon->drawColor(), button->tints().disabled);
    EXPECT_EQ(innerFace->drawColor(), white) << "a widget inside keeps its own look";
    button->SetInteractable(true);
    EXPECT_EQ(icon->drawColor(), white);
}

// ---- toggles ----

TEST_F(UiTest, TogglesFlipOnClickAndReportChanges) {
    eng::Image* box = ImageAt("toggle", {0, 0}, {100, 100});
    auto* toggle = box->gameObject().AddComponent<eng::Toggle>();
    eng::Image* check = ImageAt("check", {0, 0}, {60, 60}, &box->transform());
    // The toggle starts off, and handing over the checkmark brings it in line at once: it is
    // disabled before any frame runs.
    toggle->SetCheckmark(check);
    toggle->onValueChanged.Subscribe(counter, &Clicks::OnValue);
    EXPECT_FALSE(check->enabled());

    // Each tap steps its own frame, so these are three separate clicks, and each reports the state
    // it led to: on, off, on.
    Tap(Screen({0, 0}));
    Tap(Screen({0, 0}));
    Tap(Screen({0, 0}));
    EXPECT_EQ(counter->values, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());

    toggle->SetIsOn(true);  // unchanged: no event
    // This changes the state and the checkmark but raises no event, so the list still holds the
    // three values from the taps.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(counter->values.size(), 3u);
    EXPECT_FALSE(check->enabled());
    toggle->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(counter->values.size(), 3u);
}

// ---- fills ----

float TriangleArea(vec2 a, vec2 b, vec2 c) {
    // Half the absolute cross product of two edges. The winding does not matter, and three points
    // on a line give 0.
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

bool InsideTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    // For a point inside or on an edge, the three triangles it forms with the corners add up to
    // the whole; for a point outside they add up to more. Triangles without area are turned down
    // first, since a point on their line could otherwise pass. The tolerance is in square pixels.
    const float whole = TriangleArea(a, b, c);
    return whole > 0.f && std::abs(TriangleArea(p, a, b) + TriangleArea(p, b, c) +
                                   TriangleArea(p, c, a) - whole) < 1e-2f;
}

// What an image's mesh covers on screen. area is a plain sum over the triangles, so overlapping
// ones would count twice, and triangles holds three corners in a row for each.
struct Covered {
    float area = 0.f;
    std::vector<vec2> triangles;
    bool Contains(vec2 p) const {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            if (InsideTriangle(p, triangles[i], triangles[i + 1], triangles[i + 2])) return true;
        return false;
    }
};

// Builds the image's mesh without a renderer and collects its triangles. Positions go through
// localToScreen, so areas and test points are in screen pixels.
Covered Cover(eng::Image& image) {
    eng::UiMesh mesh;
    image.Populate(mesh, image.rectTransform().localToScreen());
    Covered c;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
        c.area += TriangleArea(a, b, d);
        c.triangles.insert(c.triangles.end(), {a, b, d});
    }
    return c;
}

// Screen point at a clockwise angle from straight up, 40 units out from the image's centre.
vec2 AtAngle(float degrees) {
    // Sine for x and cosine for y make 0 degrees point up and let angles grow clockwise: 90
    // degrees gives (580, 960). The radius of 40 stays inside the 100 x 100 image, whose nearest
    // edge is 50 from the centre.
    const float r = glm::radians(degrees);
    return vec2{540, 960} + 40.f * vec2{std::sin(r), std::cos(r)};
}

TEST_F(UiTest, RadialFillSweepsItsAmount) {
    eng::Image* image = ImageAt("gauge", {0, 0}, {100, 100});
    image->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top, true);
    // On a square, multiples of an eighth of a turn cover that share of the area exactly.
    for (float amount : {0.f, 0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 0.875f, 1.f}) {
        // At these amounts the sweep ends on an edge's middle or on a corner. An eighth, for
        // example, is the triangle from the centre to the top middle and the corner: 50 * 50 / 2 =
        // 1250, which is 0.125 of 10000.
        image->SetFillAmount(amount);
        EXPECT_NEAR(Cover(*image).area, amount * 100.f * 100.f, 0.5f) << amount;
    }

    image->SetFillAmount(0.1f);  // 36 degrees
    Covered c = Cover(*image);
    EXPECT_TRUE(c.Contains(AtAngle(30.f)));
    EXPECT_FALSE(c.Contains(AtAngle(42.f)));
    EXPECT_FALSE(c.Contains(AtAngle(-10.f)));

    // The amount is still 0.1, so the same 36 degrees are now swept to the other side of the top.
    image->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top, false);
    c = Cover(*image);
    EXPECT_TRUE(c.Contains(AtAngle(-30.f))) << "counter-clockwise sweeps to the left";
    EXPECT_FALSE(c.Contains(AtAngle(30.f)));

    image->SetFill(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Bottom, true);
    // Starting at 180 degrees, 0.6 of a turn adds 216 and ends at 396, which is 36 past the top.
    // So 270 and 20 are covered, while 60 and 150 lie in the gap.
    image->SetFillAmount(0.6f);  // from the bottom round through the left to 36 past the top
    c = Cover(*image);
    EXPECT_TRUE(c.Contains(AtAngle(270.f)));
    EXPECT_TRUE(c.Contains(AtAngle(20.f)));
    EXPECT_FALSE(c.Contains(AtAngle(60.f)));
    EXPECT_FALSE(c.Contains(AtAngle(150.f)));
}

TEST_F(UiTest, LinearFillsCutTheRectangle) {
    eng::Image* bar = ImageAt("bar", {0, 0}, {400, 40});  // x 340..740
    bar->SetFill(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left);
    // A quarter of 400 units covers x 340..440, so 360 is inside and 460 is not.
    bar->SetFillAmount(0.25f);
    Covered c = Cover(*bar);
    EXPECT_NEAR(c.area, 100.f * 40.f, 0.5f);
    EXPECT_TRUE(c.Contains({360, 960}));
    EXPECT_FALSE(c.Contains({460, 960}));
    // The same quarter now starts from the right and covers x 640..740.
    bar->SetFill(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Right);
    EXPECT_TRUE(Cover(*bar).Contains({720, 960}));
    // Amounts above 1 are held at 1, so the bar is never drawn wider than its rectangle.
    bar->SetFillAmount(2.f);
    EXPECT_EQ(bar->fillAmount(), 1.f);
    EXPECT_NEAR(Cover(*bar).area, 400.f * 40.f, 0.5f);
    bar->SetFillAmount(0.f);
    EXPECT_EQ(Cover(*bar).area, 0.f);
    bar->SetFill(eng::Image::FillMethod::Vertical, eng::Image::FillOrigin::Bottom);
    // The lower half of the 40-unit bar runs from y 940 to 960, so 950 is covered and 970 is not.
    bar->SetFillAmount(0.5f);
    EXPECT_TRUE(Cover(*bar).Contains({540, 950}));
    EXPECT_FALSE(Cover(*bar).Contains({540, 970}));
}

TEST_F(UiTest, PreserveAspectFitsTheSpriteInside) {
    eng::Image* icon = ImageAt("icon", {0, 0}, {100, 100});  // x 490..590, y 910..1010
    icon->SetSprite(eng::SpriteShapes::Gradient(200, 100, {1, 1, 1, 1}, {1, 1, 1, 1}));
    EXPECT_NEAR(Cover(*icon).area, 100.f * 100.f, 0.5f) << "stretched by default";
    // The 2:1 sprite keeps the full width of 100 and gets a height of 50, centred on y 960: it
    // covers 935..985, so 980 is inside and 990 in the band above.
    icon->SetPreserveAspect(true);
    const Covered c = Cover(*icon);
    EXPECT_NEAR(c.area, 100.f * 50.f, 0.5f);
    EXPECT_TRUE(c.Contains({540, 980}));
    EXPECT_FALSE(c.Contains({540, 990})) << "a 2:1 sprite leaves bands above and below";
}

// ---- text ----

TEST_F(UiTest, TextAlignsAndWrapsInsideItsRectangle) {
    eng::RectTransform& rt = Widget("label");
    rt.SetSizeDelta({400, 300});  // x -200..200, y -150..150 around the pivot
    auto* text = rt.gameObject().AddComponent<eng::Text>();
    text->SetFontSize(40);
    text->SetText("LEVEL 12");
    // The exact width depends on the font, so the test only brackets it.
    const vec2 one = text->preferredSize();
    EXPECT_GT(one.x, 100.f);
    EXPECT_LT(one.x, 300.f);
    EXPECT_EQ(text->layout().lineCount(), 1);
    EXPECT_EQ(text->layout().glyphs().size(), 7u) << "the space has no quad";

    text->SetAlignment(eng::TextAlignment::UpperRight);
    float right = -1e9f, top = -1e9f;
    // The glyph quads are in the widget's own units around its pivot, so their largest x and y can
    // be compared with the rectangle's right edge at 200 and its top at 150.
    for (const auto& g : text->layout().glyphs()) {
        right = std::max(right, g.max.x);
        top = std::max(top, g.max.y);
    }
    // The last quad need not end exactly on the edge, hence the slack of 8 units. Vertically the
    // text has to begin within one font size, 40 units, of the top.
    EXPECT_NEAR(right, 200.f, 8.f);
    EXPECT_LE(top, 150.f);
    EXPECT_GT(top, 110.f);

    text->SetText("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG");
    EXPECT_EQ(text->layout().lineCount(), 1) << "no wrapping unless asked";
    text->SetWrap(true);
    EXPECT_GE(text->layout().lineCount(), 3);
    EXPECT_LE(text->preferredSize().x, 400.f);
    // A line break in the text starts a new line whatever the width; "A" alone would have left
    // plenty of room.
    text->SetText("A\nB");
    EXPECT_EQ(text->layout().lineCount(), 2);

    // Best fit shrinks a long line into the box, and leaves short ones alone.
    text->SetWrap(false);
    text->SetText("AVAILABLE 12 LEVEL AVAILABLE 12 LEVEL");
    EXPECT_GT(text->preferredSize().x, 400.f);
    // Best fit changes only the size shown. The size that was set stays the upper limit, which is
    // why the short text below comes back to 40.
    text->SetBestFit(true);
    EXPECT_LE(text->preferredSize().x, 400.f);
    EXPECT_LT(text->shownFontSize(), 40.f);
    EXPECT_GT(text->shownFontSize(), 15.f);
    text->SetText("7");
    EXPECT_EQ(text->shownFontSize(), 40.f);
}

// ---- batching ----

// Shapes added in drawing order: each run of one program (and one sprite texture) is one draw,
// and no shape moves past another.
TEST(UiMeshBatches, SplitByProgramAndTextureInDrawingOrder) {
    using eng::UiProgram;
    using eng::UiShade;
    const auto circle = eng::SpriteShapes::Circle(16);
    const auto otherTexture = eng::SpriteShapes::Circle(8);
    // A second sprite object over the first one's texture. Its draws must merge with the first
    // one's, which shows that batches are told apart by texture and not by sprite pointer.
    const auto sameTexture = std::make_shared<eng::Sprite>(circle->sharedTexture());
    struct Step {
        UiShade shade;
        // A corner radius above 0 picks the rounded program for solids and sprites. For text the
        // same field is the outline's growth and does not change the program.
        float radius;
        const eng::Sprite* sprite;
    };
    const std::vector<Step> shapes = {
        {UiShade::Solid, 0.f, nullptr},
        {UiShade::Solid, 0.f, nullptr},
        {UiShade::Solid, 6.f, nullptr},
        {UiShade::Sprite, 0.f, circle.get()},
        {UiShade::Sprite, 0.f, sameTexture.get()},
        {UiShade::Sprite, 0.f, otherTexture.get()},
        {UiShade::Sprite, 4.f, otherTexture.get()},
        {UiShade::Text, 0.f, nullptr},
        {UiShade::Text, 0.2f, nullptr},
        {UiShade::Solid, 0.f, nullptr},
    };
    struct Expected {
        UiProgram program;
        const eng::Sprite* sprite;
        uint32_t quads;
    };
    const std::vector<Expected> expected = {
        {UiProgram::Flat, nullptr, 2},
        {UiProgram::Rounded, nullptr, 1},
        {UiProgram::Sprite, circle.get(), 2},  // same texture, one draw
        {UiProgram::Sprite, otherTexture.get(), 1},
        {UiProgram::RoundedSprite, otherTexture.get(), 1},
        {UiProgram::Text, nullptr, 2},  // the outline grows by its radius, same program
        {UiProgram::Flat, nullptr, 1},  // after the text, not merged into the first run
    };
    eng::UiMesh mesh;
    for (const Step& step : shapes) {
        eng::UiShape shape;
        shape.shade = step.shade;
        shape.cornerRadius = step.radius;
        shape.sprite = step.sprite;
        // The shapes all cover the same square, so none may be moved past another and only
        // neighbours in the list can share a draw.
        shape.halfSize = {10.f, 10.f};
        mesh.Begin(shape);
        const uint32_t a = mesh.Vertex({-10, -10}, {0, 0}), b = mesh.Vertex({10, -10}, {1, 0});
        const uint32_t c = mesh.Vertex({10, 10}, {1, 1}), d = mesh.Vertex({-10, 10}, {0, 1});
        mesh.Quad(a, b, c, d);
    }
    ASSERT_EQ(mesh.draws().size(), expected.size());
    // The draws must follow each other in the index buffer without gap or overlap. The first holds
    // two quads, 12 indices, so the second has to start at 12.
    uint32_t next = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const eng::UiDraw& draw = mesh.draws()[i];
        EXPECT_EQ(draw.program, expected[i].program) << "draw " << i;
        // Sprites are compared by texture key, since a merged draw keeps just one of the sprites
        // that share the texture.
        EXPECT_EQ(draw.sprite ? draw.sprite->textureKey() : nullptr,
                  expected[i].sprite ? expected[i].sprite->textureKey() : nullptr)
            << "draw " << i;
        EXPECT_EQ(draw.firstIndex, next) << "draw " << i;
        // A quad is two triangles, so six indices.
        EXPECT_EQ(draw.indexCount, expected[i].quads * 6) << "draw " << i;
        next += draw.indexCount;
    }
}

// Shapes side by side: a shape joins the last batch of its kind when it overlaps nothing drawn
// after that batch, else it starts a new one; shapes off the screen are left out.
TEST(UiMeshBatches, MergeShapesThatOverlapNothingInBetween) {
    using eng::UiProgram;
    using eng::UiShade;
    const auto icon = eng::SpriteShapes::Circle(16);
    struct Step {
        UiShade shade;
        glm::vec2 at;  // centre of a 20 x 20 square, screen pixels
    };
    struct Case {
        const char* what;
        std::vector<Step> shapes;
        // For each expected draw its program and the shapes in it, given by their position in the
        // list above.
        std::vector<std::pair<UiProgram, std::vector<int>>> draws;  // program, shapes in order
    };
    // In the second case the panel at 65 covers x 55..75 and overlaps the first label, 50..70, so
    // it cannot join the first draw. The label at 200 is clear of the panel and joins the earlier
    // text draw. The one at 80 covers 70..90, overlaps the panel and has to start a new draw after
    // it.
    const std::vector<Case> cases = {
        {"three buttons of base, icon and label: one draw per kind",
         {{UiShade::Solid, {50, 50}},
          {UiShade::Sprite, {50, 50}},
          {UiShade::Text, {50, 50}},
          {UiShade::Solid, {150, 50}},
          {UiShade::Sprite, {150, 50}},
          {UiShade::Text, {150, 50}},
          {UiShade::Solid, {250, 50}},
          {UiShade::Sprite, {250, 50}},
          {UiShade::Text, {250, 50}}},
         {{UiProgram::Flat, {0, 3, 6}},
          {UiProgram::Sprite, {1, 4, 7}},
          {UiProgram::Text, {2, 5, 8}}}},
        {"a panel over a label stays above it; a label clear of the panel joins the first",
         {{UiShade::Solid, {50, 50}},
          {UiShade::Text, {60, 50}},
          {UiShade::Solid, {65, 50}},
          {UiShade::Text, {200, 50}},
          {UiShade::Text, {80, 50}}},
         {{UiProgram::Flat, {0}},
          {UiProgram::Text, {1, 3}},
          {UiProgram::Flat, {2}},
          {UiProgram::Text, {4}}}},
        {"shapes whose edges touch are kept in order",
         {{UiShade::Solid, {50, 50}}, {UiShade::Text, {70, 50}}, {UiShade::Solid, {90, 50}}},
         {{UiProgram::Flat, {0}}, {UiProgram::Text, {1}}, {UiProgram::Flat, {2}}}},
        {"off the screen: left out",
         {{UiShade::Solid, {50, 50}},
          {UiShade::Text, {-50, 50}},
          {UiShade::Text, {50, 1050}},
          {UiShade::Solid, {650, 50}},
          {UiShade::Solid, {150, 50}}},
         {{UiProgram::Flat, {0, 4}}}},
    };
    for (const Case& c : cases) {
        eng::UiMesh mesh;
        // The size passed to Clear is the screen against which shapes are left out: in the last
        // case the shapes at x -50, y 1050 and x 650 lie wholly outside 540 x 960.
        mesh.Clear({540, 960});
        for (const Step& step : c.shapes) {
            eng::UiShape shape;
            shape.shade = step.shade;
            // The solids and texts carry the sprite too, which must not keep them from merging
            // with their own kind.
            shape.sprite = icon.get();
            shape.center = step.at;
            shape.halfSize = {10.f, 10.f};
            mesh.Begin(shape);
            const glm::vec2 lo = step.at - 10.f, hi = step.at + 10.f;
            const uint32_t a = mesh.Vertex(lo, {0, 0}), b = mesh.Vertex({hi.x, lo.y}, {1, 0});
            const uint32_t d = mesh.Vertex({lo.x, hi.y}, {0, 1}), e = mesh.Vertex(hi, {1, 1});
            // The corners go round the square. They were added row by row, so the last two change
            // places here.
            mesh.Quad(a, b, e, d);
        }
        ASSERT_EQ(mesh.draws().size(), c.draws.size()) << c.what;
        for (size_t i = 0; i < c.draws.size(); ++i) {
            const eng::UiDraw& draw = mesh.draws()[i];
            EXPECT_EQ(draw.program, c.draws[i].first) << c.what << ", draw " << i;
            // Each shape adds four vertices, and its first index is the first of them, so index /
            // 4 gives its place in the list. Shapes left out still have their vertices: in the
            // last case the fifth shape is found as 4, not as 1.
            std::vector<int> shapes;  // each shape's first vertex tells which it is
            for (uint32_t k = draw.firstIndex; k < draw.firstIndex + draw.indexCount; k += 6)
                shapes.push_back(static_cast<int>(mesh.indices()[k] / 4));
            EXPECT_EQ(shapes, c.draws[i].second) << c.what << ", draw " << i;
        }
    }
}

// ---- sprites drawn in code ----

int AlphaAt(const eng::Sprite& sprite, int x, int y) {  // x, y from the top left
    const eng::Texture& t = *sprite.texture();
    // Pixels are stored row by row from the top, four bytes each, with alpha as the fourth.
    return t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3];
}

TEST(SpriteShapes, ShapesCoverTheirInsideOnly) {
    const auto circle = eng::SpriteShapes::Circle(64);
    EXPECT_EQ(circle->size(), glm::vec2(64, 64));
    EXPECT_EQ(AlphaAt(*circle, 32, 32), 255);
    EXPECT_EQ(AlphaAt(*circle, 1, 1), 0) << "corners lie outside a circle";
    EXPECT_EQ(AlphaAt(*circle, 0, 32) > 0 && AlphaAt(*circle, 0, 32) < 255, true)
        << "the edge is antialiased";

    // With a radius of half the height the short sides are half circles, so the corner is clear
    // while the middle of the top edge is solid right up to the border.
    const auto pill = eng::SpriteShapes::RoundedRect(100, 40, 20);
    EXPECT_EQ(AlphaAt(*pill, 0, 0), 0);
    EXPECT_EQ(AlphaAt(*pill, 50, 0), 255) << "straight edges run to the border";

    // Eleven rows put row 5 exactly half way between the first and the last. Red falls from 1 to
    // 0, so it is 0.5 there, 127.5 of 255, stored as 128.
    const auto fade = eng::SpriteShapes::Gradient(4, 11, {1, 0, 0, 1}, {0, 0, 1, 1});
    const auto& px = fade->texture()->pixels();
    EXPECT_EQ(px[0], 255) << "top row is the first colour";
    EXPECT_EQ(px[(10 * 4) * 4 + 2], 255) << "bottom row is the second";
    EXPECT_EQ(px[(5 * 4) * 4], 128) << "half way between";

    using Icon = eng::SpriteShapes::Icon;
    for (Icon icon :
         {Icon::Play, Icon::Left, Icon::Right, Icon::Up, Icon::Down, Icon::Star, Icon::Check,
          Icon::Cross, Icon::Plus, Icon::Minus, Icon::Lock, Icon::Coin, Icon::Video}) {
        // The limits below only ask for a plausible icon: more than a twelfth of the 4096 pixels
        // covered, less than three quarters, and a clear corner.
        const auto sprite = eng::SpriteShapes::MakeIcon(icon, 64);
        int covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) covered += AlphaAt(*sprite, x, y) > 127;
        EXPECT_GT(covered, 64 * 64 / 12) << static_cast<int>(icon);
        EXPECT_LT(covered, 64 * 64 * 3 / 4) << static_cast<int>(icon);
        EXPECT_EQ(AlphaAt(*sprite, 0, 0), 0) << static_cast<int>(icon);
    }
    // Arrows point where they say: the tip side has the chevron's corner.
    const auto right = eng::SpriteShapes::MakeIcon(Icon::Right, 64);
    const auto left = eng::SpriteShapes::MakeIcon(Icon::Left, 64);
    // On the middle row the chevron's tip lies right of the centre, and x 20 falls on its open
    // side. The left arrow is the mirror image, so its tip is checked at 63 - 42 = 21.
    EXPECT_GT(AlphaAt(*right, 42, 32), 127);
    EXPECT_EQ(AlphaAt(*right, 20, 32), 0);
    EXPECT_GT(AlphaAt(*left, 21, 32), 127);
}

// ---- world-space labels ----

TEST(WorldText, FollowsItsAnchorThroughTheMainCamera) {
    eng::World world;
    eng::Input::SetHeadlessScreenSize({1080, 1920});
    auto* camera = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
    camera->fieldOfView = 60.f;
    auto* racer = eng::GameObject::Create("Racer");
    // The camera stands at the origin and looks along +z, so this is 10 m straight ahead.
    racer->transform().SetPosition({0, 0, 10});
    auto* label = racer->AddComponent<eng::WorldText>();
    label->SetText("Bot 1");
    const vec2 screen{1080, 1920};

    eng::WorldTextPlacement near;
    ASSERT_TRUE(label->Place(screen, near));
    ExpectNear(near.screen, {540, 960}, "straight ahead: the screen's centre");
    // The field of view is vertical: at 10 m the screen's height spans 2 * 10 * tan(30°) = 11.55
    // m, so 1920 pixels give about 166 per metre.
    EXPECT_NEAR(near.pixelsPerMetre, 1920.f / (2.f * 10.f * std::tan(glm::radians(30.f))), 0.01f);

    label->offset = {0, 1, 0};  // above the head
    racer->transform().SetPosition({0, 0, 20});
    eng::WorldTextPlacement far;
    ASSERT_TRUE(label->Place(screen, far));
    EXPECT_NEAR(far.pixelsPerMetre, near.pixelsPerMetre / 2.f, 0.01f) << "half as big twice as far";
    // The label's point is 1 m above the line of sight, so it sits one metre's worth of pixels,
    // about 83 at 20 m, above the screen's middle.
    EXPECT_NEAR(far.screen.y, 960.f + far.pixelsPerMetre, 0.5f);

    racer->transform().SetPosition({0, 0, -5});
    EXPECT_FALSE(label->Place(screen, far)) << "behind the camera";
    camera->gameObject().SetActive(false);
    // The racer is moved back in front of the camera first, so only the missing camera can make
    // Place fail.
    racer->transform().SetPosition({0, 0, 10});
    EXPECT_FALSE(label->Place(screen, far)) << "no camera";
}

// A name label held between its size limits and inside the screen, clear of the edges and of
// the strip along the top; the em size is fontSize × pixelsPerMetre.
TEST(WorldText, AClampedLabelStaysOnScreenAndWithinItsSizeLimits) {
    eng::World world;
    auto* camera = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
    camera->fieldOfView = 60.f;
    auto* racer = eng::GameObject::Create("Racer");
    auto* label = racer->AddComponent<eng::WorldText>();
    label->SetText("Onyx");
    label->SetFontSize(0.35f);
    // Size limits and margins are fractions of the screen's height: 0.02 and 0.04 hold the em
    // between 38.4 and 76.8 pixels, the edge margin is 19.2, and the top strip leaves y up to
    // 1344.
    label->minScreenSize = 0.02f;
    label->maxScreenSize = 0.04f;
    label->keepOnScreen = true;
    label->edgeMargin = 0.01f;
    label->topMargin = 0.3f;
    const vec2 screen{1080, 1920};
    const float em = 0.35f;
    const struct {
        const char* where;
        glm::vec3 at;
        // A negative value means the exact size is not checked, only that it keeps to the limits.
        // At 10 m the em is 0.35 * 166 = 58 pixels, already between them.
        float emPixels;  // expected em size on screen
        // The bounds also say on which side the label ends up: one pulled in from the left has to
        // stay left of the middle, 540, and not jump to the centre.
        float xMin, xMax, yMin, yMax;
    } cases[] = {
        {"half a metre from the lens: no giant", {0, 0, 0.5f}, 0.04f * 1920, 0, 1080, 0, 1920},
        {"far down the road: still legible", {0, 0, 400}, 0.02f * 1920, 0, 1080, 0, 1920},
        {"off the left edge: pulled in", {-12, 0, 10}, -1, 19.2f, 540, 0, 1920},
        {"off the right edge: pulled in", {12, 0, 10}, -1, 540, 1080 - 19.2f, 0, 1920},
        {"high up: below the strip", {0, 9, 10}, -1, 0, 1080, 0, 1920 * 0.7f},
        {"off the bottom: pulled up", {0, -9, 10}, -1, 0, 1080, 19.2f, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        racer->transform().SetPosition(c.at);
        eng::WorldTextPlacement p;
        // Unclamped, the label half a metre away would have an em of about 1164 pixels and the one
        // at 400 m about 1.5. Place succeeds for both and brings them to 76.8 and 38.4.
        ASSERT_TRUE(label->Place(screen, p));
        if (c.emPixels > 0) EXPECT_NEAR(em * p.pixelsPerMetre, c.emPixels, 0.5f);
        EXPECT_GE(em * p.pixelsPerMetre, 0.02f * 1920 - 0.5f);
        EXPECT_LE(em * p.pixelsPerMetre, 0.04f * 1920 + 0.5f);
        // The whole label, not just its centre, lies inside the bounds.
        const float halfWidth = em * p.pixelsPerMetre * 1.2f;
        EXPECT_GE(p.screen.x - halfWidth, c.xMin - 0.5f);
        EXPECT_LE(p.screen.x + halfWidth, c.xMax + 0.5f) << p.screen.x;
        EXPECT_GE(p.screen.y, c.yMin);
        EXPECT_LE(p.screen.y, c.yMax);
    }
    // Without limits the same label follows the camera's perspective as it is.
    label->keepOnScreen = false;
    // Zero switches a size limit off. With keepOnScreen off too, the label 12 m to the left at 10
    // m lands near x -1455, and Place still reports success.
    label->minScreenSize = label->maxScreenSize = 0.f;
    racer->transform().SetPosition({-12, 0, 10});
    eng::WorldTextPlacement free;
    ASSERT_TRUE(label->Place(screen, free));
    EXPECT_LT(free.screen.x, 0.f) << "left off screen";
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    std::vector<char32_t> out;
    // One character each of one, two, three and four bytes.
    eng::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x81", out);
    EXPECT_EQ(out, (std::vector<char32_t>{U'a', U'\u00e9', U'\u20ac', U'\U0001F3C1'}));
    // The lead byte announces three bytes but the text ends after two. Each of the leftover bytes
    // becomes its own replacement character, and the x before them survives. The output is emptied
    // on each call, so nothing of the previous text remains.
    eng::DecodeUtf8("x\xE2\x82", out);  // cut short
    EXPECT_EQ(out, (std::vector<char32_t>{U'x', 0xFFFD, 0xFFFD}));
    // This byte cannot occur anywhere in UTF-8.
    eng::DecodeUtf8("\xFF", out);
    EXPECT_EQ(out, (std::vector<char32_t>{0xFFFD}));
}

}  // namespace
