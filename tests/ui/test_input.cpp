// Input sequences through the mouse and keyboard states: which events fire, in which order, which
// widget has the focus, what the sounds are, and how tips, drags, captures and the UI switch behave.
#include <gtest/gtest.h>

#include "foundation/console.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

constexpr int kLeft = 0, kRight = 1;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUi();
        ui::SpriteSet::ResetForTests();
        ui::UIWidget::ResetCountersForTests();
        ui::UIManager::Instance().soundPlayer = [this](const std::string& s) { sounds.push_back(s); };
        QuietConsole();
        ui::SpriteSet::Instance().deferredLoading = true;
    }
    void TearDown() override {
        ui::UIManager::ResetForTests();
        ui::SpriteSet::ResetForTests();
    }
    ui::UIManager& ui() { return ui::UIManager::Instance(); }
    ui::UIWidget* Panel(const std::string& text) {
        dir.Write("ui/test.ui", text);
        ui::UIWidget* panel = ui().LoadPanel("ui/test.ui");
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Every event of these widgets goes to the event list as "name:event".
    void Record(ui::UIWidget* root) {
        if (!root)
            return;
        for (int id = 0; id < ui::kEventCount; ++id) {
            root->callbacks[id] = {this, [](void* self, int event, ui::UIWidget* w) {
                                       static_cast<InputTest*>(self)->events.push_back(
                                           w->name + ":" + ui::UIWidget::EventName(event));
                                   }};
        }
        std::vector<ui::UIWidget*> kids;
        root->GetChildren(kids);
        for (ui::UIWidget* k : kids)
            Record(k);
    }
    void Move(float x, float y) { input::Mouse::Instance().OnMove({x, y}); }
    void Down(int b = kLeft) { input::Mouse::Instance().OnButtonDown(b); }
    void Up(int b = kLeft) { input::Mouse::Instance().OnButtonUp(b); }
    void Frame(float dt = 0.02f) {
        input::Mouse::Instance().Update(dt);
        ui().Tick(dt);
    }
    void Key(int code) {
        input::Keyboard::Instance().OnKeyDown(code);
        input::Keyboard::Instance().OnKeyUp(code);
    }
    void Type(const std::string& text) {
        for (char c : text)
            input::Keyboard::Instance().OnChar(static_cast<unsigned char>(c));
    }
    void Clear() {
        events.clear();
        sounds.clear();
    }
    ScratchDir dir;
    LogCapture log;
    FontScope font;
    std::vector<std::string> events;
    std::vector<std::string> sounds;
};

const char* const kMenu = R"(
Panel = { Name = "menu", Size = { 1, 1 }, Children = {
    { Name = "play", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.1 }, MouseOff = "off", MouseOver = "over" },
    { Name = "quit", Pos = { 0.1, 0.3 }, Size = { 0.2, 0.1 }, DisableClickSound = true },
    { Name = "under", Pos = { 0.5, 0.5 }, Size = { 0.2, 0.2 } },
    { Name = "over", Pos = { 0.55, 0.55 }, Size = { 0.1, 0.1 } },
} }
)";

TEST_F(InputTest, HoverClickReleaseLeaveFireInOrderWithTheirSounds) {
    AddEntry("off");
    AddEntry("over");
    ui::UIWidget* menu = Panel(kMenu);
    Record(menu);
    Move(0.15f, 0.15f);
    Down();
    Up();
    Move(0.9f, 0.9f);
    EXPECT_EQ(events, (std::vector<std::string>{"play:mouse_over", "play:lmb_click", "play:lmb_release",
                                                "play:mouse_off"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"BUTTON_OVER", "button_press"}));
    EXPECT_EQ(ui().activeWidget, menu->FindChild("play"));
    // A widget without click sound is still clicked; the far edge counts as inside.
    Clear();
    Move(0.3f, 0.4f);
    Down();
    Up();
    EXPECT_EQ(events, (std::vector<std::string>{"quit:mouse_over", "quit:lmb_click", "quit:lmb_release"}));
    EXPECT_EQ(sounds, std::vector<std::string>{"BUTTON_OVER"});
}

TEST_F(InputTest, TheChildDrawnOnTopTakesTheClickAndItsParentStaysQuiet) {
    ui::UIWidget* menu = Panel(kMenu);
    Record(menu);
    Move(0.6f, 0.6f);
    Clear();
    Down(kRight);
    Up(kRight);
    EXPECT_EQ(events, (std::vector<std::string>{"over:rmb_click", "over:rmb_release"}));
}

TEST_F(InputTest, RunningMoversKeepClicksFromAWidgetAndItsChildren) {
    ui::UIWidget* menu = Panel(kMenu);
    Record(menu);
    ui::UIWidget* play = menu->FindChild("play");
    ui::UIMove::Create(math::Vec2(0.1f, 0.1f), math::Vec2(0.1f, 0.1f), play, 0.0f, 5.0f);
    Move(0.15f, 0.15f);
    Clear();
    Down();
    Up();
    // The button keeps out of it; the panel under the point takes the click.
    EXPECT_EQ(events, (std::vector<std::string>{"menu:lmb_click", "menu:lmb_release"}));
    // The panel itself animating keeps them from every child; with block all it swallows them.
    play->ClearMovers();
    ui::UIMove::Create(math::Vec2(0.0f, 0.0f), math::Vec2(0.0f, 0.0f), menu, 0.0f, 5.0f);
    ui::UIWidget* below = ui().CreatePanel("below");
    below->Init("below", {0.0f, 0.0f}, {1.0f, 1.0f});
    ui().PlaceBelow(below, menu);
    Record(below);
    Clear();
    Down();
    Up();
    EXPECT_EQ(events, (std::vector<std::string>{"below:lmb_click", "below:lmb_release"}));
    Clear();
    menu->blockAll = true;
    Down();
    Up();
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, ReleasesThatNobodyTakesFallThroughToTheNextPanel) {
    ui::UIWidget* below = ui().CreatePanel("below");
    below->Init("below", {0.0f, 0.0f}, {1.0f, 1.0f});
    ui::UIWidget* top = ui().CreatePanel("top");
    top->Init("top", {0.0f, 0.0f}, {0.5f, 0.5f});
    Record(below);
    Move(0.2f, 0.2f);
    Up();
    EXPECT_EQ(events, std::vector<std::string>{"below:lmb_release"});
    // A draggable widget keeps its release.
    Clear();
    top->draggable = true;
    Up();
    EXPECT_TRUE(events.empty());
    // A right release on a block-all widget is handled without an event.
    top->draggable = false;
    top->blockAll = true;
    Record(top);
    Up(kRight);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, BlockAllPanelHidesTheMouseFromThePanelsBelow) {
    ui::UIWidget* menu = Panel(kMenu);
    Record(menu);
    ui::UIWidget* cover = ui().CreatePanel("cover");
    cover->Init("cover", {0.0f, 0.0f}, {0.5f, 0.5f});
    cover->blockAll = true;
    Move(0.15f, 0.15f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(menu->FindChild("play")->state, 0);
    // Outside the cover the menu sees the mouse again, judging the move from where it started.
    Move(0.6f, 0.6f);
    EXPECT_EQ(events, (std::vector<std::string>{"play:mouse_off", "over:mouse_over"}));
}

TEST_F(InputTest, PanelLinksMoveTheKeyboardFocusAndEnterClicksTheCentre) {
    ui::UIWidget* panel = Panel(R"(
        Panel = { Name = "nav", Size = { 0.4, 0.4 }, Next = "second", Children = {
            { Name = "first", Pos = { 0, 0 }, Size = { 0.1, 0.1 }, Next = "second" },
            { Name = "second", Pos = { 0.3, 0.3 }, Size = { 0.1, 0.1 }, Next = "first" },
            { Name = "middle", Pos = { 0.15, 0.15 }, Size = { 0.1, 0.1 } },
        } })");
    Record(panel);
    ui().Tick(0.0f);
    // The focus starts at the first navigable widget from the top of the tree.
    EXPECT_EQ(ui().keyboardFocus, panel);
    Key(39); // right: the panel's next link
    EXPECT_EQ(ui().keyboardFocus, panel->FindChild("second"));
    EXPECT_EQ(events, std::vector<std::string>{"nav:right_key"});
    // Enter clicks the centre of the panel.
    Clear();
    Key(13);
    EXPECT_EQ(events, (std::vector<std::string>{"nav:text_enter", "middle:lmb_release"}));
    // Tab without a text focus does nothing.
    Clear();
    Key(9);
    EXPECT_TRUE(events.empty());
    // A hidden focus is dropped and found again at the next tick.
    panel->visible = false;
    ui().Tick(0.0f);
    EXPECT_EQ(ui().keyboardFocus, nullptr);
}

TEST_F(InputTest, TypingGoesToTheTextFocusAndTabCyclesAlongNextLinks) {
    ui::UIWidget* panel = Panel(R"(
        Panel = { Name = "form", Size = { 1, 1 }, Children = {
            { Name = "user", Pos = { 0.1, 0.1 }, Size = { 0.5, 0.1 }, CanEdit = true, Next = "pass" },
            { Name = "pass", Pos = { 0.1, 0.3 }, Size = { 0.5, 0.1 }, CanEdit = true, IsPassword = true,
              Next = "user" },
        } })");
    ui::UIWidget* user = panel->FindChild("user");
    ui::UIWidget* pass = panel->FindChild("pass");
    Move(0.2f, 0.15f);
    Down();
    Up();
    ASSERT_EQ(ui().textFocus, &user->textBox);
    Type("bob");
    EXPECT_EQ(user->GetText(), "bob");
    input::Keyboard::Instance().OnKeyDown(8);
    EXPECT_EQ(user->GetText(), "bo");
    // The next links form a cycle; tabbing round it twice ends where it started.
    for (int i = 0; i < 4; ++i) {
        Key(9);
        EXPECT_EQ(ui().textFocus, i % 2 == 0 ? &pass->textBox : &user->textBox);
    }
    Key(9);
    Type("xyz");
    EXPECT_EQ(pass->GetText(), "xyz");
    EXPECT_EQ(pass->textBox.ShownText(), L"XXX");
    // Keys do not reach a text box whose widget is animating.
    ui::UIMove::Create(math::Vec2(0.1f, 0.3f), math::Vec2(0.1f, 0.3f), pass, 0.0f, 5.0f);
    Type("q");
    EXPECT_EQ(pass->GetText(), "xyz");
    // A click elsewhere moves the active widget and drops the text focus.
    pass->ClearMovers();
    Move(0.9f, 0.9f);
    Down();
    Up();
    EXPECT_EQ(ui().textFocus, nullptr);
}

TEST_F(InputTest, DroppedWidgetsGoBackUnlessTheDropIsTaken) {
    ui::UIWidget* panel = Panel(R"(
        Panel = { Name = "board", Size = { 1, 1 }, Children = {
            { Name = "piece", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 }, CanDrag = 1 },
        } })");
    ui::UIWidget* piece = panel->FindChild("piece");
    auto drag = [&](float toX, float toY) {
        Move(0.15f, 0.15f);
        Frame();
        Down();
        Frame(); // the press is noted
        Move(0.2f, 0.2f);
        Frame(); // far enough: dragging
        Move(toX, toY);
        Frame(); // the first drag step
        Move(toX + 0.1f, toY + 0.1f);
        Frame();
        EXPECT_EQ(ui().dragged, piece);
        Up();
        Frame(); // the drag ends
    };
    drag(0.5f, 0.5f);
    EXPECT_EQ(ui().dragged, nullptr);
    // Back to where it stood after the first drag step.
    EXPECT_NEAR(piece->GetPos().x, 0.5f - 0.01f, 1e-5f);
    EXPECT_NEAR(piece->GetPos().y, 0.5f - 0.01f, 1e-5f);
    piece->callbacks[ui::kEventDrop] = {nullptr, [](void*, int, ui::UIWidget*) {}};
    piece->SetPos({0.1f, 0.1f});
    drag(0.3f, 0.3f);
    EXPECT_NEAR(piece->GetPos().x, 0.4f - 0.01f, 1e-5f);
}

TEST_F(InputTest, TipsShowBesideTheMouseAndFlipAtTheEdges) {
    dir.Write("ui/tips.ui", R"(Panel = { Name = "_TipsPanel", Children = {
        { Name = "TIP_PLAY", Size = { 0.2, 0.05 }, Text = "Play the game" } } })");
    EXPECT_EQ(ui().LoadPanel("ui/tips.ui"), nullptr);
    ASSERT_NE(ui().GetTipsPanel(), nullptr);
    ui::UIWidget* tip = ui().GetTipsPanel()->FindChild("TIP_PLAY");
    EXPECT_FALSE(tip->visible);
    EXPECT_TRUE(log.Contains("TIPS panel loaded from file ui/tips.ui"));
    ui::UIWidget* panel = Panel(R"(Panel = { Name = "tipped", Size = { 1, 1 }, Children = {
        { Name = "near", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 }, Tip = "TIP_PLAY" },
        { Name = "edge", Pos = { 0.85, 0.9 }, Size = { 0.15, 0.1 }, Tip = "TIP_PLAY" } } })");
    (void)panel;
    Move(0.15f, 0.15f);
    EXPECT_EQ(ui().currentTip, tip);
    EXPECT_TRUE(log.Contains("TIP: new tip set. Name = TIP_PLAY"));
    EXPECT_FALSE(tip->visible);
    ui().Tick(0.01f);
    EXPECT_TRUE(tip->visible);
    EXPECT_NEAR(tip->GetPos().x, 0.15f + 32.0f / 1024.0f, 1e-5f);
    EXPECT_NEAR(tip->GetPos().y, 0.15f + 32.0f / 768.0f, 1e-5f);
    // Near the right and bottom edges it goes to the other side of the mouse.
    Move(0.95f, 0.95f);
    ui().Tick(0.01f);
    EXPECT_NEAR(tip->GetPos().x, 0.95f - 0.2f - 32.0f / 1024.0f, 1e-5f);
    EXPECT_LT(tip->GetPos().y, 0.95f);
    // A press hides it; moving off every tipped widget forgets it.
    Down();
    Frame();
    EXPECT_FALSE(tip->visible);
    Up();
    Move(0.5f, 0.5f);
    EXPECT_EQ(ui().currentTip, nullptr);
}

TEST_F(InputTest, WithTheUIOffOnlyPressesAndDoubleClicksGetThrough) {
    ui::UIWidget* panel = Panel(R"(Panel = { Name = "p", Size = { 1, 1 }, Children = {
        { Name = "vol", Type = "verslider", Pos = { 0, 0 }, Size = { 0.1, 1 } } } })");
    Record(panel);
    Move(0.05f, 0.5f);
    Clear();
    ui().enabled = false;
    Down();
    Frame(); // the press
    ui().OnDoubleClick(input::Mouse::Instance().buttons[0], {0.05f, 0.5f});
    Up();
    Move(0.05f, 0.7f);
    Key(13);
    EXPECT_EQ(events, (std::vector<std::string>{"vol:slider_change", "vol:lmb_dbl_click"}));
    ui().Render();
    EXPECT_EQ(ui().widgetsDrawn, 0);
    ui().enabled = true;
    ui().Render();
    EXPECT_EQ(ui().widgetsDrawn, 2);
    EXPECT_EQ(ui().panelsDrawn, 1);
}

TEST_F(InputTest, AClickOutsideAnOpenCaptureClosesItAndGoesNowhereElse) {
    ui::UIWidget* menu = Panel(kMenu);
    Record(menu);
    ui::UIWidget* list = menu->FindChild("under");
    ui().capture = list;
    ui().captureOpen = true;
    Move(0.15f, 0.15f);
    Clear();
    Down();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ui().capture, nullptr);
    Up();
    Down();
    EXPECT_EQ(events, (std::vector<std::string>{"play:lmb_release", "play:lmb_click"}));
}

TEST_F(InputTest, PointsOverTheUI) {
    AddEntry("off");
    ui::UIWidget* menu = Panel(kMenu);
    ui::UIWidget* play = menu->FindChild("play");
    EXPECT_TRUE(ui().IsPointOverImage({0.15f, 0.15f}));
    EXPECT_FALSE(ui().IsPointOverUI({0.15f, 0.15f})); // a picture, but nothing reacts to clicks
    play->commands[ui::kEventLmbRelease] = "x = 1";
    EXPECT_TRUE(ui().IsPointOverUI({0.15f, 0.15f}));
    EXPECT_FALSE(ui().IsPointOverUI({0.6f, 0.6f}));
    menu->enabled = false;
    EXPECT_FALSE(ui().IsPointOverUI({0.15f, 0.15f}));
    menu->enabled = true;
    ui().enabled = false;
    EXPECT_FALSE(ui().IsPointOverUI({0.15f, 0.15f}));
}

TEST_F(InputTest, TabOnALinkToNobodyReportsHandledAndMovesNothing) {
    ui::UIWidget* panel = Panel(R"(Panel = { Name = "p", Size = { 1, 1 }, Children = {
        { Name = "lonely", Size = { 0.5, 0.5 }, CanEdit = true, Next = "missing" } } })");
    ui::UIWidget* lonely = panel->FindChild("lonely");
    EXPECT_TRUE(lonely->FireEvent(ui::kEventTabKey));
    EXPECT_FALSE(lonely->FireEvent(ui::kEventLeftKey)); // no prev link: nothing handled it
    EXPECT_EQ(ui().textFocus, nullptr);
}

} // namespace
