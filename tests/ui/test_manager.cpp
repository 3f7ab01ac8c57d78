// The UI manager's panels: loading ".ui" files and their failures, the order of panels, refreshing
// texts and fonts, and what happens to its pointers when widgets go away.
#include <gtest/gtest.h>

#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/strman.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// The manager is one shared instance, so each test resets it at both ends. The loading hook is
// handed the address of hooks, and TearDown runs while that member still exists, so the manager is
// reset before the counter goes.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUi();
        ui::UIWidget::ResetCountersForTests();
        ui::UIManager::Instance().soundPlayer = [](const std::string&) {};
        // The callback is a plain function with a user pointer. The lambda captures nothing and
        // casts the pointer back to int, so hooks has to stay an int.
        ui::UIManager::Instance().loadingCallback = {[](void* n) { ++*static_cast<int*>(n); }, &hooks};
    }
    void TearDown() override { ui::UIManager::ResetForTests(); }
    ui::UIManager& ui() { return ui::UIManager::Instance(); }
    ScratchDir dir;
    LogCapture log;
    int hooks = 0;
};

// Each way of failing gives null and leaves the panel list empty. The five LoadPanel calls here
// add up to the hook count checked at the end, so a sixth case has to raise that number.
TEST_F(ManagerTest, UnloadablePanelsAreReportedAndGiveNothing) {
    EXPECT_EQ(ui().LoadPanel(""), nullptr);
    EXPECT_TRUE(log.Contains("Unable to load empty UI file!"));
    EXPECT_EQ(ui().LoadPanel("ui/missing.ui"), nullptr);
    EXPECT_TRUE(log.Contains("Unable to load UI panel ui/missing.ui!"));
    // The text stops after the equals sign, so this one fails as a syntax error, before any of it
    // runs.
    dir.Write("ui/broken.ui", "Panel = { Name = ");
    EXPECT_EQ(ui().LoadPanel("ui/broken.ui"), nullptr);
    EXPECT_TRUE(log.Contains("Unable to load UI panel ui/broken.ui!"));
    // This is valid Lua, but Panel is a number rather than a table; the table under another name
    // is not taken in its place.
    dir.Write("ui/nopanel.ui", "Other = { Name = 'x' }\nPanel = 5");
    EXPECT_EQ(ui().LoadPanel("ui/nopanel.ui"), nullptr);
    EXPECT_TRUE(log.Contains("Unable to load UI panel ui/nopanel.ui!"));
    // The standard libraries are not there: a panel file cannot reach them.
    dir.Write("ui/os.ui", "os.execute('true')\nPanel = { Name = 'os' }");
    // The file parses, but os is nil, so its first line raises an error at run time and Panel is
    // never set.
    EXPECT_EQ(ui().LoadPanel("ui/os.ui"), nullptr);
    EXPECT_TRUE(ui().GetPanels().empty());
    // The loading hook runs once per attempt, the empty path included.
    EXPECT_EQ(hooks, 5);
}

TEST_F(ManagerTest, APanelIsLoadedOnceByName) {
    dir.Write("ui/a.ui", "Panel = { Name = 'Main', Children = { { Name = 'one' } } }");
    dir.Write("ui/b.ui", "Panel = { Name = 'MAIN', Children = { { Name = 'two' } } }");
    ui::UIWidget* a = ui().LoadPanel("ui/a.ui");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(log.Contains("UI panel Main loaded from file ui/a.ui"));
    EXPECT_EQ(ui().LoadPanel("ui/a.ui"), a);
    // Panel names match without regard to case, so 'MAIN' finds the 'Main' already there. That
    // panel is returned as it was, and the children of the second file are not merged into it.
    EXPECT_EQ(ui().LoadPanel("ui/b.ui"), a);
    EXPECT_EQ(a->FindChild("two"), nullptr);
    EXPECT_EQ(ui().GetPanels().size(), 1u);
    EXPECT_EQ(ui().FindPanel("main"), a);
    EXPECT_EQ(ui().FindWidget("ONE"), a->FindChild("one"));
    EXPECT_EQ(ui().FindWidget("two"), nullptr);
}

TEST_F(ManagerTest, PanelOrderIsTheDrawingOrder) {
    ui::UIWidget* a = ui().CreatePanel("a");
    ui::UIWidget* b = ui().CreatePanel("b");
    ui::UIWidget* c = ui().CreatePanel("c");
    // Joins the names from the bottom panel to the topmost, which is last in the list.
    auto order = [&] {
        std::string names;
        for (const auto& p : ui().GetPanels())
            names += p->name;
        return names;
    };
    EXPECT_EQ(order(), "abc");
    ui().BringToFront(a);
    EXPECT_EQ(order(), "bca");
    // A widget on the stack that was never added to the manager. Neither moving it to the front
    // nor placing it below a listed panel may insert it.
    ui::UIWidget stranger(nullptr, "x");
    ui().BringToFront(&stranger);
    ui().PlaceBelow(&stranger, a);
    EXPECT_EQ(order(), "bca");
    // From "bca", b is taken out and put back just before a, giving "cba".
    ui().PlaceBelow(b, a);
    EXPECT_EQ(order(), "cba");
    ui().PlaceBelow(b, a); // already directly below
    EXPECT_EQ(order(), "cba");
    ui().PlaceBelow(a, &stranger); // the other is not listed: to the bottom
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(ui().IndexOfPanel(b), 2);
    // An unlisted panel gives 0, the same as the bottom one, so the index alone does not tell
    // whether a panel is listed; HasPanel does.
    EXPECT_EQ(ui().IndexOfPanel(&stranger), 0);
    EXPECT_FALSE(ui().RemovePanel(&stranger, true));
    // Taking a panel passes its ownership to the caller, and AddPanel takes it back at the top:
    // "acb" without c is "ab", then "abc".
    std::unique_ptr<ui::UIWidget> taken = ui().TakePanel(c);
    EXPECT_EQ(taken.get(), c);
    EXPECT_FALSE(ui().HasPanel(c));
    EXPECT_EQ(ui().AddPanel(std::move(taken)), c);
    EXPECT_EQ(order(), "abc");
    EXPECT_TRUE(ui().RemovePanel(b, true));
    EXPECT_EQ(order(), "ac");
    ui().Clear();
    EXPECT_TRUE(ui().GetPanels().empty());
}

TEST_F(ManagerTest, WidgetsGoingAwayLeaveNoPointersBehind) {
    dir.Write("ui/form.ui", R"(Panel = { Name = 'form', Size = { 1, 1 }, Children = {
        { Name = 'field', Size = { 0.5, 0.1 }, CanEdit = true, Next = 'field' } } })");
    ui::UIWidget* form = ui().LoadPanel("ui/form.ui");
    ui::UIWidget* field = form->FindChild("field");
    ui().SetTextFocus(field);
    ui().Tick(0.0f);
    // These two are set by hand, without any mouse input, so that every pointer checked below
    // refers to the field when its panel goes.
    ui().dragged = field;
    ui().capture = field;
    ui().RegisterTextBox(&field->textBox);
    EXPECT_EQ(ui().keyboardFocus, field);
    EXPECT_EQ(ui().textFocus, &field->textBox);
    // The field goes with its parent panel, so from here on just the manager's own members are
    // read, not form or field.
    ui().RemovePanel(form, true);
    EXPECT_EQ(ui().keyboardFocus, nullptr);
    EXPECT_EQ(ui().textFocus, nullptr);
    EXPECT_EQ(ui().activeWidget, nullptr);
    EXPECT_EQ(ui().dragged, nullptr);
    EXPECT_EQ(ui().capture, nullptr);
    EXPECT_TRUE(ui().textBoxes.empty());
    // Input after that reaches nothing and breaks nothing.
    input::Keyboard::Instance().OnChar('a');
    input::Mouse::Instance().OnButtonDown(0);
    input::Mouse::Instance().OnButtonUp(0);
}

TEST_F(ManagerTest, TextFocusNeedsAnEditableBox) {
    ui::UIWidget* panel = ui().CreatePanel("p");
    panel->Init("p", {0, 0}, {1, 1});
    // The box is not editable yet, so the request is ignored. The same call succeeds below once
    // SetEditable has been called.
    ui().SetTextFocus(panel);
    EXPECT_EQ(ui().textFocus, nullptr);
    panel->textBox.SetEditable(true);
    panel->SetText("hello");
    ui().SetTextFocus(panel);
    EXPECT_EQ(ui().textFocus, &panel->textBox);
    EXPECT_EQ(panel->textBox.selStart, 0); // the whole text is selected
    // The end of the selection lies one past the last character: 5 for "hello".
    EXPECT_EQ(panel->textBox.selEnd, 5);
    // Text focus does not outlive the active widget; clearing one clears the other.
    ui().SetActiveWidget(nullptr);
    EXPECT_EQ(ui().textFocus, nullptr);
}

TEST_F(ManagerTest, LanguageAndFontChangesReachPanelsAndRegisteredBoxes) {
    FontScope font("SmallFont");
    auto* entry = new lang::StrEntry{L"Before"};
    // Clears away any entry another test may have left under this key before adding this one.
    lang::StrMan::Instance().Remove("GREETING");
    lang::StrMan::Instance().Add("GREETING", entry);
    ui::UIWidget* panel = ui().CreatePanel("p");
    panel->Init("p", {0, 0}, {1, 1});
    panel->SetText("GREETING");
    ui::UITextBox loose;
    loose.SetText(L"GREETING");
    ui().RegisterTextBox(&loose);
    // Registering a box twice keeps one entry. The size of 1 also shows that the panel's own box
    // is not in this list; the refresh reaches it through the panel.
    ui().RegisterTextBox(&loose);
    EXPECT_EQ(ui().textBoxes.size(), 1u);
    // The entry is changed in place, through the pointer given to the string manager, so both
    // boxes must look their key up again to show the new text.
    entry->text = L"After";
    ui().RefreshLocalizedText();
    EXPECT_EQ(panel->GetDisplayText(), "After");
    EXPECT_EQ(loose.GetDisplayText(), L"After");
    // A font going away falls back to the default; its return is picked up by the refresh.
    EXPECT_EQ(panel->textBox.GetFont(), font.font);
    FontScope other("Other");
    panel->SetFont("Other");
    EXPECT_EQ(panel->textBox.GetFont(), other.font);
    ui().RefreshFonts();
    EXPECT_EQ(panel->textBox.GetFont(), other.font);
    // The box is a local of this test, so it is taken off the manager's list before it goes out of
    // scope.
    ui().UnregisterTextBox(&loose);
    EXPECT_TRUE(ui().textBoxes.empty());
    lang::StrMan::Instance().Remove("GREETING");
}

TEST_F(ManagerTest, ASecondTipsFileReplacesTheFirstAndIsNeverListed) {
    dir.Write("ui/tips1.ui", "Panel = { Name = '_TipsPanel', Children = { { Name = 'A' } } }");
    dir.Write("ui/tips2.ui", "Panel = { Name = '_TipsPanel', Children = { { Name = 'B' } } }");
    dir.Write("ui/tipslower.ui", "Panel = { Name = '_tipspanel' }");
    // Null does not mean failure here: a tips panel is kept apart from the listed ones and is
    // reached through GetTipsPanel.
    EXPECT_EQ(ui().LoadPanel("ui/tips1.ui"), nullptr);
    EXPECT_EQ(ui().LoadPanel("ui/tips2.ui"), nullptr);
    ASSERT_NE(ui().GetTipsPanel(), nullptr);
    EXPECT_EQ(ui().GetTipsPanel()->FindChild("A"), nullptr);
    EXPECT_NE(ui().GetTipsPanel()->FindChild("B"), nullptr);
    EXPECT_EQ(ui().GetTipsPanel()->sourceFile, "ui/tips2.ui");
    EXPECT_TRUE(ui().GetPanels().empty());
    // The name is matched exactly: another spelling is an ordinary panel.
    EXPECT_NE(ui().LoadPanel("ui/tipslower.ui"), nullptr);
}

TEST_F(ManagerTest, TablesThatHoldThemselvesDoNotRecurseForever) {
    // The table is its own child, so following Children would never end without a limit on depth.
    dir.Write("ui/loop.ui", "local t = { Name = 'loop' }\nt.Children = { t }\nPanel = t");
    ui::UIWidget* panel = ui().LoadPanel("ui/loop.ui");
    ASSERT_NE(panel, nullptr);
    int depth = 0;
    // Counts the steps down from the panel, which is one less than the number of widgets: 64
    // levels give 63 steps.
    for (ui::UIWidget* w = panel; w->GetChildCount() > 0; w = w->GetChild(0))
        ++depth;
    // Every level is named "loop", so each child is a sibling-less copy one level down until the limit.
    EXPECT_EQ(depth, ui::UIManager::kMaxNesting - 1);
    EXPECT_TRUE(log.Contains("UI widgets nested deeper than 64 levels"));
    EXPECT_EQ(log.Count("Unable to create child!"), 1);
    // Here the nesting is finite but far past the limit, with a different table and name at each
    // level. The load still gives a panel rather than failing as a whole.
    dir.Write(
        "ui/deep.ui",
        "local t = { Name = 'leaf' }\nfor i = 1, 100000 do t = { Name = 'n' .. i, Children = { t } } end\n"
        "Panel = t");
    EXPECT_NE(ui().LoadPanel("ui/deep.ui"), nullptr);
}

} // namespace
