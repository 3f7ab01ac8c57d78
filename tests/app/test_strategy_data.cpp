// The guide tables read from Lua text: hint offsets by item, the strategy guide's chapters by place and
// its steps grouped by chapter, with the bad rows each one passes over.
#include <gtest/gtest.h>

#include <string>

#include "foundation/script_test_support.h"
#include "game/morv_hint_offset.h"
#include "game/morv_strategy_data.h"

namespace {

// The table read from a state that ran the text.
template <typename Table> void Read(Table& table, const std::string& text) {
    testsupport::ScopedState state;
    script::DoString(state, text);
    table.LoadFromState(state);
}

TEST(HintOffsetData, ReadsOffsetsByItemIgnoringCaseAndDropsBadRows) {
    MORVHintOffsetData table;
    Read(table, R"(HintOffset = {
        { Item = "rm003_lamp", HintOffsetX = 0.02, HintOffsetY = -0.05 },
        { Item = "RM003_LAMP", HintOffsetX = 9, HintOffsetY = 9 },
        "not a table",
        { HintOffsetX = 1 },
        { Item = "half", HintOffsetY = 0.5 },
        { Item = "typed", HintOffsetX = "left", HintOffsetY = true },
        { Item = "endless", HintOffsetX = 1/0, HintOffsetY = -(0/0) },
    })");
    EXPECT_EQ(table.records.Count(), 4);
    struct Case {
        const char* item;
        float x, y;
    } cases[] = {
        {"Rm003_Lamp", 0.02f, -0.05f}, // the first of two rows of one item stays
        {"half", 0.0f, 0.5f},          // a missing key takes 0
        {"typed", 0.0f, 0.0f},         // a key of the wrong type too
        {"endless", 0.0f, 0.0f},       // no offset that would throw the sparkles off the screen
        {"unknown", 0.0f, 0.0f},       // an item the table does not list is not moved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const math::Vec2 offset = table.GetOffset(c.item);
        EXPECT_FLOAT_EQ(offset.x, c.x);
        EXPECT_FLOAT_EQ(offset.y, c.y);
    }
}

TEST(StrategyMenuData, KeysChaptersByTheirPlaceAndKeepsTheFirstOfAPlace) {
    StrategyMenuData table;
    Read(table, R"(StrategyGuideMenu = {
        { ID = "sg_ch1", Title = "T1", Text = "X1", Image = "thumb1", SortID = 1 },
        { ID = "sg_three", SortID = 3 },
        { ID = "sg_late", SortID = 3 },
        { ID = "", SortID = 2 },
        { Title = "no id", SortID = 4 },
        { ID = "sg_zero" },
        { ID = "sg_typed", SortID = "2" },
        7,
    })");
    ASSERT_NE(table.FindBySortID(1), nullptr);
    EXPECT_EQ(table.FindBySortID(1)->ID, "sg_ch1");
    EXPECT_EQ(table.FindBySortID(1)->Title, "T1");
    EXPECT_EQ(table.FindBySortID(1)->Text, "X1");
    EXPECT_EQ(table.FindBySortID(1)->Image, "thumb1");
    ASSERT_NE(table.FindBySortID(3), nullptr);
    EXPECT_EQ(table.FindBySortID(3)->ID, "sg_three");
    // Rows without an ID are skipped; a missing or mistyped SortID is 0, taken by the first such row.
    EXPECT_EQ(table.FindBySortID(2), nullptr);
    EXPECT_EQ(table.FindBySortID(4), nullptr);
    ASSERT_NE(table.FindBySortID(0), nullptr);
    EXPECT_EQ(table.FindBySortID(0)->ID, "sg_zero");
    EXPECT_EQ(table.records.Count(), 3);
}

TEST(StrategyStepsData, GroupsStepsByChapterInFileOrder) {
    StrategyStepsData table;
    Read(table, R"(StrategyGuideSteps = {
        { ID = "sg_ch1", Type = "title", Value = "TITLE" },
        { ID = "sg_ch1", Type = "text", Value = "line one", Page = 1 },
        { ID = "sg_bonus", Type = "thumb", Value = "b_thumb", Page = 2 },
        { ID = "SG_CH1", Type = "thumb", Value = "ch1_p1_thumb" },
        { Type = "text", Value = "no chapter" },
        { ID = "sg_ch1", Type = 5, Value = {}, Page = "two" },
        "skip",
    })");
    EXPECT_EQ(table.records.Count(), 2);
    const StrategyStepsGroup* chapter = table.Find("sg_ch1");
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->ID, "sg_ch1");
    ASSERT_EQ(chapter->steps.size(), 4u);
    EXPECT_EQ(chapter->steps[0]->Type, "title");
    EXPECT_EQ(chapter->steps[1]->Value, "line one");
    EXPECT_EQ(chapter->steps[2]->Value, "ch1_p1_thumb");
    EXPECT_EQ(chapter->steps[2]->Page, 1);
    // Wrong types fall back to the defaults: no type, no value, page 1.
    EXPECT_EQ(chapter->steps[3]->Type, "");
    EXPECT_EQ(chapter->steps[3]->Value, "");
    EXPECT_EQ(chapter->steps[3]->Page, 1);
    const StrategyStepsGroup* bonus = table.Find("SG_BONUS");
    ASSERT_NE(bonus, nullptr);
    ASSERT_EQ(bonus->steps.size(), 1u);
    EXPECT_EQ(bonus->steps[0]->Page, 2);
}

// A missing global, one that is not a table, an empty table and a file that does not compile leave
// every table empty.
TEST(GuideTables, BrokenFilesLeaveTheTablesEmpty) {
    for (const char* text :
         {"", "HintOffset = 5 StrategyGuideMenu = 'x' StrategyGuideSteps = true",
          "HintOffset = {} StrategyGuideMenu = {} StrategyGuideSteps = {}",
          "HintOffset = { { Item = 'a' } } StrategyGuideMenu = { { ID = 'a', SortID = 1 "}) {
        SCOPED_TRACE(text);
        MORVHintOffsetData hints;
        StrategyMenuData menu;
        StrategyStepsData steps;
        Read(hints, text);
        Read(menu, text);
        Read(steps, text);
        EXPECT_EQ(hints.records.Count(), 0);
        EXPECT_EQ(menu.records.Count(), 0);
        EXPECT_EQ(steps.records.Count(), 0);
    }
}

} // namespace
