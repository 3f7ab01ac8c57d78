// The help screen: paging through the help table with the arrows, the arrows shown only where there is a
// page to go to, opening by title, and an empty table.
#include <gtest/gtest.h>

#include <string>

#include "gameflow/ui_popup.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_popup_manager.h"
#include "rooms_test_support.h"
#include "ui/ui_widget.h"

namespace {

// Pages through a small help table on a panel built from a script, and checks the page index, the
// text and the arrows. The child names matter, because the help screen must find its five widgets
// in this panel. A test passes its rows to Help, which writes the table and builds the screen
// anew, and then drives it by button events or direct calls. Arrows sums up which buttons show.
constexpr const char* kPanel = R"(Panel = { Name = 'Help', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {
    { Name = 'Image', Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 } },
    { Name = 'text', Pos = { 0.1, 0.4 }, Size = { 0.5, 0.2 } },
    { Name = 'leftarrow', Pos = { 0.0, 0.1 }, Size = { 0.05, 0.05 } },
    { Name = 'rightarrow', Pos = { 0.9, 0.1 }, Size = { 0.05, 0.05 } },
    { Name = 'close_button', Pos = { 0.4, 0.8 }, Size = { 0.2, 0.05 } },
} })";

class HelpUITest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        Write("ui/help.ui", kPanel);
    }
    void TearDown() override {
        hom::HOMHelpUI::ResetForTests();
        HelpData::ResetForTests();
        RoomsFixture::TearDown();
    }
    // The order matters: the script is written first, then both singletons are dropped, and
    // Instance() builds the screen from the new rows. A table left in memory would hide the new
    // file.
    static hom::HOMHelpUI& Help(const std::string& rows) {
        Write("infos/help.lua", "Help = {\n" + rows + "\n}\n");
        HelpData::ResetForTests();
        hom::HOMHelpUI::ResetForTests();
        return *hom::HOMHelpUI::Instance();
    }
    // Gives "->" on the first page, "<>" in the middle and "<-" on the last one; a dash stands for
    // a hidden arrow.
    static std::string Arrows(const hom::HOMHelpUI& help) {
        return std::string(help.previousButton->visible ? "<" : "-") + (help.nextButton->visible ? ">" : "-");
    }
};

// The untitled row sits in the middle on purpose. It must not take up an index, so 'p2' is page 2
// although it is the fourth row.
constexpr const char* kFivePages = "{ Title = 'p0', Text = 'T0', Image = 'i0.png' },\n"
                                   "{ Title = 'p1', Text = 'T1' },\n"
                                   "{ Text = 'untitled' },\n"
                                   "{ Title = 'p2', Text = 'T2' },\n"
                                   "{ Title = 'p3', Text = 'T3' },\n"
                                   "{ Title = 'p4', Text = 'T4' },\n";

TEST_F(HelpUITest, TheArrowsPageThroughTheTitledPagesAndHideAtTheEnds) {
    hom::HOMHelpUI& help = Help(kFivePages);
    ASSERT_EQ(help.pages.size(), 5u) << "a page without a Title is not a page";
    ASSERT_TRUE(help.panel && help.nextButton && help.previousButton && help.closeButton && help.textWidget &&
                help.imageWidget);

    help.OpenFirst();
    EXPECT_EQ(hom::HOMPopupManager::Instance().openPopupCount, 1);
    EXPECT_EQ(help.currentPage, 0);
    EXPECT_EQ(help.textWidget->GetText(), "T0");
    EXPECT_EQ(Arrows(help), "->");

    // Fires the event on the widget instead of calling NextPage, so the link between button and
    // handler is tested too.
    help.nextButton->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(help.currentPage, 1);
    EXPECT_EQ(help.textWidget->GetText(), "T1");
    EXPECT_EQ(Arrows(help), "<>");

    struct Case {
        int page;
        int shown;
        const char* arrows;
    };
    // Page numbers out of range are clamped: with five pages 99 becomes 4 and -3 becomes 0, and
    // the text and arrows follow the clamped page.
    for (const Case& c : {Case{99, 4, "<-"}, Case{-3, 0, "->"}, Case{2, 2, "<>"}}) {
        help.ShowPage(c.page);
        EXPECT_EQ(help.currentPage, c.shown) << c.page;
        EXPECT_EQ(help.textWidget->GetText(), "T" + std::to_string(c.shown)) << c.page;
        EXPECT_EQ(Arrows(help), c.arrows) << c.page;
    }

    help.ShowPage(4);
    help.NextPage();
    EXPECT_EQ(help.currentPage, 4) << "nothing after the last page";
    help.previousButton->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(help.currentPage, 3);
    help.ShowPage(0);
    help.PreviousPage();
    EXPECT_EQ(help.currentPage, 0);

}

TEST_F(HelpUITest, OpeningByTitleFindsThePageElseReopensTheCurrentOne) {
    hom::HOMHelpUI& help = Help(kFivePages);
    // The title in the table is 'p3', so the search ignores case.
    help.OpenByName("P3");
    EXPECT_EQ(help.currentPage, 3);
    help.Close();
    // Closing keeps the current page, so a title that is not found reopens page 3. A null key does
    // the same.
    help.OpenByName("nothing");
    EXPECT_EQ(help.currentPage, 3);
    help.OpenByKey(nullptr);
    EXPECT_EQ(help.currentPage, 3);
    help.OpenByKey(HelpData::Instance().Find("p1"));
    EXPECT_EQ(help.currentPage, 1);
}

TEST_F(HelpUITest, AnEmptyTableOpensAnEmptyPanelWithAWarning) {
    // The capture has to exist before Help runs, since the warning comes when the screen is built
    // and not when it is opened.
    rooms_test::LogCapture log;
    hom::HOMHelpUI& help = Help("");
    EXPECT_EQ(log.Count("The help table has no pages"), 1);
    help.OpenFirst();
    // With no pages the index is -1 and not 0. Paging and reopening must leave it there, since
    // there is no row to read.
    EXPECT_EQ(help.currentPage, -1);
    EXPECT_EQ(help.textWidget->GetText(), "");
    help.NextPage();
    help.PreviousPage();
    help.OpenCurrent();
    EXPECT_EQ(help.currentPage, -1);
}

} // namespace
