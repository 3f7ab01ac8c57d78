// The action factory: inline action text, groups of the actions table, the creation rules (item,
// delay, name) and the registrations of keywords.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/hash.h"
#include "hom/actions/hom_item_actions.h"
#include "test_actions_support.h"

namespace {

using actions_test::ActionsFixture;
using actions_test::Probe;
using hom::HOMAction;
using hom::HOMActionFactory;

// One inline text and the pieces it must split into; an empty string means that the parameter is
// not set.
struct InlineCase {
    const char* text;
    const char* action;
    const char* var1;
    const char* var2;
    const char* var3;
};

// Parameters are read only when the text has a keyword, then an opening bracket, and ends in a
// closing one; otherwise the whole text is the keyword, as with "[X]" and "A[1". The closing
// bracket is the last one, so "A[x]y]" gives "x]y". Blank pieces are skipped rather than counted,
// which makes the 1 in "[ | 1 ]" the first parameter, but a list of nothing but blanks is kept as
// it stands. A fourth parameter is dropped.
TEST(ActionInline, TextBecomesAKeywordAndUpToThreeParameters) {
    const std::vector<InlineCase> cases = {
        {"SHOW_ITEM[1.5]", "SHOW_ITEM", "1.5", "", ""},
        {"TEST_KEYWORD[KEY_A|SHOW_ITEM|HIDE_ITEM]", "TEST_KEYWORD", "KEY_A", "SHOW_ITEM", "HIDE_ITEM"},
        {"SET_VISIBLE[ | 1 ]", "SET_VISIBLE", "1", "", ""},
        {"A[\t2\t|x]", "A", "2", "x", ""},
        {"A[1|2|3|4]", "A", "1", "2", "3"},
        {"A[]", "A", "", "", ""},
        {"A[ | ]", "A", " | ", "", ""},
        {"A[x]y]", "A", "x]y", "", ""},
        {"PLAIN", "PLAIN", "", "", ""},
        {"[X]", "[X]", "", "", ""},
        {"A[1", "A[1", "", "", ""},
        {"A]1[", "A]1[", "", "", ""},
    };
    for (const InlineCase& c : cases) {
        const std::unique_ptr<ActionInfo> row = HOMActionFactory::ParseInlineAction(c.text);
        ASSERT_NE(row, nullptr) << c.text;
        EXPECT_EQ(row->Name, c.text);
        EXPECT_EQ(row->Action, c.action) << c.text;
        EXPECT_EQ(row->Var1, c.var1) << c.text;
        EXPECT_EQ(row->Var2, c.var2) << c.text;
        EXPECT_EQ(row->Var3, c.var3) << c.text;
        // Inline text has no place for a delay or an item id, so the row carries -1 and an empty
        // id.
        EXPECT_EQ(row->Delay, -1.0f);
        EXPECT_TRUE(row->ItemID.empty());
    }
}

TEST(ActionNumbers, ParametersReadTheirLeadingNumberOrTheDefault) {
    EXPECT_EQ(hom::ActionInt("", 4), 4);
    EXPECT_EQ(hom::ActionInt("12abc", 4), 12);
    // The default is for empty text only; text without a leading number gives 0, not the default.
    EXPECT_EQ(hom::ActionInt("abc", 4), 0);
    EXPECT_EQ(hom::ActionInt("3.9", 4), 3);
    // A number too large for an int stops at the largest int instead of wrapping round.
    EXPECT_EQ(hom::ActionInt("99999999999", 0), 2147483647);
    EXPECT_FLOAT_EQ(hom::ActionFloat("", 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(hom::ActionFloat(" 2.5s", 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(hom::ActionFloat("-1", 1.0f), -1.0f);
    EXPECT_FLOAT_EQ(hom::ActionFloat("1e2", 1.0f), 100.0f);
    EXPECT_FLOAT_EQ(hom::ActionFloat(".5", 1.0f), 0.5f);
    // The C library's strtof would accept "nan" and "inf", and a NaN or infinite delay or size
    // would spread through later sums.
    EXPECT_FLOAT_EQ(hom::ActionFloat("nan", 1.0f), 0.0f) << "words are not numbers";
    EXPECT_FLOAT_EQ(hom::ActionFloat("inf", 1.0f), 0.0f);
    // 1e999 is beyond the range of a double; the test asks only for a finite result, not for a
    // certain value.
    EXPECT_TRUE(std::isfinite(hom::ActionFloat("1e999", 1.0f)));
}

TEST_F(ActionsFixture, AGroupMakesOneActionPerRowWithItsItemDelayAndTheAskedName) {
    // All five rows belong to one group, since names compare without regard to case. The second
    // makes nothing, so made[0] to made[3] come from rows one, three, four and five.
    WriteActions(R"(
      { Name = "Open_Box", Action = "PROBE", Var1 = "first" },
      { Name = "open_box", Action = "NOT_A_KEYWORD", Var1 = "skipped" },
      { Name = "open_box", Action = "probe", Var1 = "other", ItemID = "LID", Delay = 1.5 },
      { Name = "open_box", Action = "PROBE", Var1 = "missing", ItemID = "nowhere" },
      { Name = "open_box", Action = "PROBE", Var1 = "zero", Delay = 0 },
    )");
    hom::HOMItem* box = AddItem("box");
    hom::HOMItem* lid = AddItem("lid");
    rooms_test::LogCapture log;
    std::vector<HOMAction*> made;
    HOMActionFactory::Instance().CreateActions(made, "OPEN_BOX", room.get(), box);
    // This must be an ASSERT, because the checks below index up to made[3].
    ASSERT_EQ(made.size(), 4u) << "the unknown keyword's row makes nothing";
    EXPECT_EQ(made[0]->Var(1), "first");
    EXPECT_EQ(made[0]->item, box) << "no ItemID: the item the list runs for";
    EXPECT_EQ(made[1]->item, lid) << "ItemID found without regard to case";
    EXPECT_EQ(made[2]->item, nullptr) << "an ItemID not in the room gives no item, not the list's";
    EXPECT_FLOAT_EQ(made[1]->delay.remaining, 1.5f);
    EXPECT_FLOAT_EQ(made[1]->delay.duration, 1.5f);
    EXPECT_TRUE(made[1]->IsFinished() == false && !made[1]->IsDue());
    EXPECT_TRUE(made[3]->IsDue()) << "a delay of 0 arms nothing";
    for (HOMAction* action : made) {
        EXPECT_EQ(action->name, "OPEN_BOX");
        // The hash ignores case: the action was asked for as OPEN_BOX, yet its hash equals that of
        // "open_box".
        EXPECT_EQ(action->nameHash, util::HashName("open_box", true));
        EXPECT_EQ(action->room, room.get());
        // The rows belong to the actions table, so an action must not free them.
        EXPECT_FALSE(action->ownsRow);
        EXPECT_FLOAT_EQ(action->duration.remaining, 4.0f);
        EXPECT_FALSE(action->fired);
    }
    EXPECT_EQ(log.Count("NOT_A_KEYWORD"), 0);
    EXPECT_EQ(actions_test::Complaints(log), 0) << "nothing is logged";
    // The created actions belong to the caller, who deletes them.
    for (HOMAction* action : made)
        delete action;
    // The probe's lines are static and shared by the tests, so they are emptied before the next
    // one runs.
    Probe::Lines().clear();
}

TEST_F(ActionsFixture, InlineActionsOwnTheirRowAndUnknownTextMakesNothingSilently) {
    rooms_test::LogCapture log;
    std::vector<HOMAction*> made;
    HOMActionFactory::Instance().CreateActions(made, "probe[x|y]", room.get(), nullptr);
    ASSERT_EQ(made.size(), 1u);
    // This row was parsed for this one action and no table holds it, so the action is its owner.
    EXPECT_TRUE(made[0]->ownsRow);
    EXPECT_EQ(made[0]->Var(2), "y");
    EXPECT_EQ(made[0]->name, "probe[x|y]");
    delete made[0];
    made.clear();
    // In the last three the brackets do not follow the inline form, so the whole text is looked up
    // as a keyword; "[PROBE]" does not find PROBE.
    for (const char* text : {"NOT_A_KEYWORD[1]", "[PROBE]", "PROBE]x[", "5]"})
        HOMActionFactory::Instance().CreateActions(made, text, room.get(), nullptr);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(actions_test::Complaints(log), 0);
    // Unlike an unknown keyword, an empty name is logged, once, and still makes nothing.
    HOMActionFactory::Instance().CreateActions(made, "", room.get(), nullptr);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(log.Count("Unable to find an action"), 1);
    Probe::Lines().clear();
}

// A creator that yields no action, to show which registration is in force and that a null result
// is not added to the list.
HOMAction* MakeNothing(hom::HOMItem*, const ActionInfo*, hom::HOMRoom*) {
    return nullptr;
}

TEST_F(ActionsFixture, TheFirstRegistrationOfAKeywordWinsUnlessReplaceIsAsked) {
    HOMActionFactory& factory = HOMActionFactory::Instance();
    std::vector<HOMAction*> made;
    // The lower-case spelling meets the existing SHOW_ITEM, as keywords ignore case, and without
    // the replace flag the newcomer is ignored.
    factory.Register("show_item", &MakeNothing, false);
    factory.CreateActions(made, "SHOW_ITEM[1]", room.get(), nullptr);
    ASSERT_EQ(made.size(), 1u) << "the framework's creator stays";
    EXPECT_NE(dynamic_cast<hom::HOMActionFade*>(made[0]), nullptr);
    delete made[0];
    made.clear();

    factory.Register("SHOW_ITEM", &MakeNothing, true);
    factory.CreateActions(made, "SHOW_ITEM[1]", room.get(), nullptr);
    EXPECT_TRUE(made.empty()) << "replaced; a creator that makes nothing yields nothing";
    // Once the keyword is removed, a plain registration takes hold again without asking to
    // replace.
    factory.Unregister("Show_Item");
    EXPECT_FALSE(factory.IsRegistered("SHOW_ITEM"));
    factory.Register("SHOW_ITEM", &Probe::Make, false);
    factory.CreateActions(made, "SHOW_ITEM[1]", room.get(), nullptr);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(dynamic_cast<Probe*>(made[0]), nullptr);
    delete made[0];
    Probe::Lines().clear();
}

TEST_F(ActionsFixture, EveryItemKeywordIsRegistered) {
    const char* keywords[] = {"SHOW_ITEM",        "HIDE_ITEM",     "DELETE_ITEM",    "GROW_ITEM",
                              "SHRINK_ITEM",      "MOVE_ITEM",     "PLACE_ITEM",     "GLOW_ITEM",
                              "DEMO_GLOW",        "HINT_ITEM",     "SHOW_HINT",      "SET_ACTIVE",
                              "SET_VISIBLE",      "KILL_ITEM",     "ENABLE_HINTING", "ENABLE_SPARKLING",
                              "ENABLE_GLOWING",   "SET_STATE",     "SET_CURSOR",     "SET_ANIMATION",
                              "CHANGE_ANIMATION", "CREATE_EFFECT", "START_CUTSCENE", "START_SCROLL",
                              "STOP_SCROLL",      "RESET_SCROLL",  "COMPLEX_LIGHT"};
    hom::HOMItem* item = AddItem("any");
    for (const char* keyword : keywords) {
        std::vector<HOMAction*> made;
        // The bare keyword leaves every parameter empty, so each creator must cope with that. The
        // actions are deleted without being run: only their creation and their item are checked.
        HOMActionFactory::Instance().CreateActions(made, keyword, room.get(), item);
        ASSERT_EQ(made.size(), 1u) << keyword;
        EXPECT_EQ(made[0]->item, item);
        delete made[0];
    }
}

} // namespace
