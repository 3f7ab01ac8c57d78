// Items, groups, combinations, actions, rooms and hints: rows in, records out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/data/hom_item_data.h"
#include "hom_data/data_test_support.h"

namespace {

// Checks how small Lua tables written by each test turn into typed records, which the tests look
// up by name through the singleton of each table. The text has to be written before the first
// Instance call, because the records looked up afterwards come from that file. The tests pin
// defaults for missing keys, lookups that ignore case, lists split into names, rows dropped for
// lack of a key, and numbered keys that must run without a gap. A parameterized suite at the end
// separates a table that loaded without rows from one that did not load.
class ItemTables : public testsupport::DataFolderTest {};

using Names = std::vector<std::string>;

// Pins the values a row gets for keys it leaves out. Quantities start at 1 and Priority at -1, not
// at zero, so a record that was merely zeroed would fail here.
TEST_F(ItemTables, AnItemWithOnlyANameHasEveryDefault) {
    Write("items.lua", "Items = { { Name = 'bare' } }");
    const ItemInfo* item = ItemData::Instance().Find("bare");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->MaxQuantity, 1);
    EXPECT_EQ(item->ReuseQuantity, 1);
    EXPECT_EQ(item->Priority, -1);
    EXPECT_EQ(item->Difficulty, 0);
    EXPECT_EQ(item->IconIsBiped, 0);
    EXPECT_FALSE(item->IsVisible || item->IsActive || item->IsInventory || item->IsSparkling ||
                 item->ShowFindMessage || item->CombinationClickThru);
    EXPECT_EQ(item->ClickTolerance, 0.0f);
    EXPECT_TRUE(item->Description.empty() && item->Cursor.empty() && item->State.empty() &&
                item->Keyword_Active.empty());
    EXPECT_TRUE(item->Groups.empty());
    EXPECT_TRUE(item->Connections.empty());
}

TEST_F(ItemTables, EveryKeyFillsItsField) {
    Write("items.lua", R"(
        Items = { {
            Name = "lamp", Description = "LAMP_DESC", IsInventory = true, MaxQuantity = 3, ReuseQuantity = 2,
            Priority = 2, IconOffsetX = 0.5, ClickTolerance = 4, Cursor = "hand", OnUse = "light",
            GlowFX = "InnerGlow", SelectedFX = "SelectedSprite", State = "lit", Difficulty = 2,
            Keyword_Visible = "rm001_lamp", Keyword_Active = "power", IconType = "biped",
            Connections = "a; b . c|d e",
        } }
    )");
    // The row says "lamp" and the lookup "LAMP": names match whatever their case.
    const ItemInfo* item = ItemData::Instance().Find("LAMP");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Description, "LAMP_DESC");
    EXPECT_TRUE(item->IsInventory);
    EXPECT_EQ(item->MaxQuantity, 3);
    EXPECT_EQ(item->ReuseQuantity, 2);
    EXPECT_EQ(item->Priority, 2);
    EXPECT_FLOAT_EQ(item->IconOffsetX, 0.5f);
    EXPECT_FLOAT_EQ(item->ClickTolerance, 4.0f);
    EXPECT_EQ(item->Cursor, "hand");
    EXPECT_EQ(item->OnUse, "light");
    EXPECT_EQ(item->GlowFX, "InnerGlow");
    EXPECT_EQ(item->SelectedFX, "SelectedSprite");
    EXPECT_EQ(item->State, "lit");
    EXPECT_EQ(item->Difficulty, 2);
    EXPECT_EQ(item->Keyword_Visible, "rm001_lamp");
    EXPECT_EQ(item->Keyword_Active, "power");
    // The text in IconType ends up as the number 1 in IconIsBiped.
    EXPECT_EQ(item->IconIsBiped, 1);
    // Semicolon, space, dot and bar all separate names, and a run such as " . " between b and c
    // yields no empty name. The extra parentheses keep the preprocessor from splitting the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(item->Connections, (Names{"a", "b", "c", "d", "e"}));
}

// Groups is one list built from two keys: the names in Group come first, then those in MetaData,
// each split at separators. With "a b" and "c|d" the result is a, b, c, d in that order.
TEST_F(ItemTables, GroupsComeFromGroupThenMetaData) {
    struct Case {
        const char* keys;
        Names groups;
    };
    // An empty text or one holding only separators adds no group. Square brackets do not separate,
    // so "room[rm002]" stays one name.
    const Case cases[] = {
        {"Group = 'a b', MetaData = 'c|d'", {"a", "b", "c", "d"}},
        {"MetaData = 'c'", {"c"}},
        {"Group = 'fruit.round', MetaData = ''", {"fruit", "round"}},
        {"Group = ' , '", {}},
        {"", {}},
        // A number is not a text: as if the key were missing.
        {"Group = 5, MetaData = 'room[rm002]'", {"room[rm002]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each pass reuses the file name and the item name "x", so the records of the previous
        // pass must be gone before Find runs, or they would answer for the new text.
        ItemData::ResetForTests();
        // With empty keys the row ends in a comma after the name, which Lua accepts in a table.
        Write("items.lua", std::string("Items = { { Name = 'x', ") + c.keys + " } }");
        const ItemInfo* item = ItemData::Instance().Find("x");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Groups, c.groups);
    }
}

// HasGroup compares whole names, so "fruits" does not match "Fruit", and an empty name matches
// nothing. IconType ignores case too, but "bipeds" is not taken for "biped".
TEST_F(ItemTables, HasGroupIgnoresCaseAndIconTypeNeedsTheExactWord) {
    Write("items.lua", R"(
        Items = {
            { Name = "apple", Group = "Fruit", MetaData = "red", IconType = "BIPED" },
            { Name = "ball", IconType = "bipeds" },
        }
    )");
    const ItemInfo* apple = ItemData::Instance().Find("apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_TRUE(apple->HasGroup("fruit"));
    EXPECT_TRUE(apple->HasGroup("RED"));
    EXPECT_FALSE(apple->HasGroup("fruits"));
    EXPECT_FALSE(apple->HasGroup(""));
    EXPECT_EQ(apple->IconIsBiped, 1);
    EXPECT_EQ(ItemData::Instance().Find("ball")->IconIsBiped, 0);
}

TEST_F(ItemTables, GroupsKeepTheirTexts) {
    Write("groups.lua", R"(
        Groups = { { Name = "tickets", Description = "TICKETS", Singular = "ONE_TICKET",
                     Plural = "N_TICKETS", Zero = "NO_TICKETS" }, { Description = "nameless" } }
    )");
    const GroupInfo* group = GroupData::Instance().Find("TICKETS");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Singular, "ONE_TICKET");
    EXPECT_EQ(group->Plural, "N_TICKETS");
    EXPECT_EQ(group->Zero, "NO_TICKETS");
    // Two rows give one record: a row without a Name is dropped.
    EXPECT_EQ(GroupData::Instance().records.Count(), 1);
}

// FindPair prefers the row written in the order asked and falls back to the swapped one. "oilcan",
// "wick" has no row of its own and gets the wick and oilcan rule, while key and box have a row for
// each order and get "first" or "second" accordingly.
TEST_F(ItemTables, ACombinationServesBothOrdersAndTheRowOfTheAskedOrderWins) {
    Write("combinations.lua", R"(
        Combinations = {
            { ItemA = "wick", ItemB = "oilcan", Result = "oiled_wick", DeleteA = true, DeleteB = 1 },
            { ItemA = "key", ItemB = "box", Result = "first" },
            { ItemA = "box", ItemB = "key", Result = "second" },
            { ItemA = "lonely", Result = "nothing" },
            { ItemB = "lonely", Result = "nothing" },
        }
    )");
    CombinationData& rules = CombinationData::Instance();
    // Of five rows, the two that name only one item are dropped. The key and box rows count
    // separately, since their order differs.
    EXPECT_EQ(rules.records.Count(), 3);
    ASSERT_NE(rules.Find("WICK_oilcan"), nullptr);
    // A record's key is ItemA, an underscore and ItemB. Find takes that key as it stands, ignoring
    // case, and does not try the other order; only FindPair does.
    EXPECT_EQ(rules.Find("oilcan_wick"), nullptr);
    const CombinationInfo* rule = rules.FindPair("oilcan", "wick");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->Result, "oiled_wick");
    // DeleteB is the number 1 in the row, and it reads as true just like DeleteA.
    EXPECT_TRUE(rule->DeleteA && rule->DeleteB);
    EXPECT_FALSE(rule->KeepResultOnCursor);
    EXPECT_EQ(rules.FindPair("key", "box")->Result, "first");
    EXPECT_EQ(rules.FindPair("box", "key")->Result, "second");
    EXPECT_EQ(rules.FindPair("lonely", ""), nullptr);
}

// Rows sharing a name, in whatever case, gather in one group even when another name stands between
// them, and they keep their file order.
TEST_F(ItemTables, ActionRowsOfOneNameFormOneGroupInFileOrder) {
    Write("actions.lua", R"(
        Actions = {
            { Name = "X", Action = "SHOW_ITEM", ItemID = "a" },
            { Name = "Y", Action = "PLAY_SOUND", Var1 = "bell" },
            { Name = "x", Action = "HIDE_ITEM", Delay = 0.5, Var3 = "z" },
            { Action = "LOST" },
        }
    )");
    ActionData& actions = ActionData::Instance();
    // Four rows make two groups: "X" and "x" join, "Y" stands alone, and the nameless row is left
    // out.
    EXPECT_EQ(actions.records.Count(), 2);
    const ActionGroup* x = actions.Find("X");
    ASSERT_NE(x, nullptr);
    // The group keeps the spelling of its first row, not that of the later "x".
    EXPECT_EQ(x->Name, "X");
    ASSERT_EQ(x->Rows.size(), 2u);
    EXPECT_EQ(x->Rows[0]->Action, "SHOW_ITEM");
    EXPECT_EQ(x->Rows[0]->ItemID, "a");
    // A row without Delay holds -1, which can be told apart from a written delay of 0.
    EXPECT_FLOAT_EQ(x->Rows[0]->Delay, -1.0f);
    EXPECT_EQ(x->Rows[1]->Action, "HIDE_ITEM");
    EXPECT_FLOAT_EQ(x->Rows[1]->Delay, 0.5f);
    EXPECT_EQ(x->Rows[1]->Var3, "z");
    const ActionGroup* y = actions.Find("y");
    ASSERT_NE(y, nullptr);
    ASSERT_EQ(y->Rows.size(), 1u);
    EXPECT_EQ(y->Rows[0]->Var1, "bell");
}

TEST_F(ItemTables, RoomsFillTheirFieldsAndScrollDefaults) {
    Write("room.lua", R"(
        Room = {
            { Name = "rm001", File = "rooms/rm001.lua", Layout = "rm001", Music = "theme_night",
              CanScroll = true, CanMouseScroll = 1, UnmanagedAssets = false },
            { Name = "rm002", ScrollSpeed = 3, ScrollThreshold = 0.2 },
        }
    )");
    const RoomInfo* platform = RoomData::Instance().Find("RM001");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->File, "rooms/rm001.lua");
    EXPECT_EQ(platform->Music, "theme_night");
    EXPECT_TRUE(platform->CanScroll);
    EXPECT_TRUE(platform->CanMouseScroll);
    // This row gives neither scroll value, so both defaults show; rm002 below overrides both.
    EXPECT_FLOAT_EQ(platform->ScrollSpeed, 1.5f);
    EXPECT_FLOAT_EQ(platform->ScrollThreshold, 0.1f);
    const RoomInfo* hall = RoomData::Instance().Find("rm002");
    ASSERT_NE(hall, nullptr);
    EXPECT_FLOAT_EQ(hall->ScrollSpeed, 3.0f);
    EXPECT_FLOAT_EQ(hall->ScrollThreshold, 0.2f);
}

// Numbered keys are read from 1 upwards until one is missing. The first row has Keyword1 and
// Keyword3, so the count stays 1 and the third pair is ignored. Rooms are counted apart from
// keywords: Room1 and Room2 give 2, and RoomDesc3 is ignored for want of a Room3.
TEST_F(ItemTables, HintNumberingStopsAtTheFirstGap) {
    Write("hints.lua", R"(
        Hints = {
            { Name = "gap", DefaultDesc = "D", Keyword1 = "k1", Desc1 = "d1", Keyword3 = "k3", Desc3 = "d3",
              Room1 = "rm001", RoomDesc1 = "r1", Room2 = "rm002", RoomDesc2 = "r2", RoomDesc3 = "r3" },
            { Name = "nodesc", Keyword1 = "k1", Desc1 = "d1", Keyword2 = "k2", Desc2 = 5 },
            { Name = "orphan", Desc1 = "d1", RoomDesc1 = "r1" },
        }
    )");
    const HintInfo* gap = HintData::Instance().Find("gap");
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->DefaultDesc, "D");
    EXPECT_EQ(gap->KeywordCount, 1);
    EXPECT_EQ(gap->Keyword[0], "k1");
    EXPECT_EQ(gap->Desc[0], "d1");
    // The arrays start at 0, so index 2 is the slot Keyword3 would have filled.
    EXPECT_TRUE(gap->Keyword[2].empty());
    EXPECT_TRUE(gap->Desc[2].empty());
    EXPECT_EQ(gap->RoomCount, 2);
    EXPECT_EQ(gap->RoomDesc[1], "r2");
    EXPECT_TRUE(gap->RoomDesc[2].empty());

    const HintInfo* noDesc = HintData::Instance().Find("nodesc");
    ASSERT_NE(noDesc, nullptr);
    // The keyword alone decides the count. Desc2 is a number, not a text, so its slot stays empty
    // while "k2" still counts.
    EXPECT_EQ(noDesc->KeywordCount, 2);
    EXPECT_EQ(noDesc->Keyword[1], "k2");
    EXPECT_TRUE(noDesc->Desc[1].empty());

    const HintInfo* orphan = HintData::Instance().Find("orphan");
    ASSERT_NE(orphan, nullptr);
    // Descriptions without a Keyword1 or Room1 are not stored at all, even though they are
    // numbered 1.
    EXPECT_EQ(orphan->KeywordCount, 0);
    EXPECT_EQ(orphan->RoomCount, 0);
    EXPECT_TRUE(orphan->Desc[0].empty());
    EXPECT_TRUE(orphan->RoomDesc[0].empty());
}

// Whether a table loaded is what start-up asks of the tables the game cannot run without: a file cut
// short, missing or without its array did not, whatever rows it held; an array without rows did.
struct LoadCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits, as
    // GoogleTest requires.
    const char* name;
    const char* text; // null: no file
    bool loaded;
};

// The folder fixture already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class TableLoads : public testsupport::DataFolderTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TableLoads, IsToldByTheTable) {
    if (GetParam().text != nullptr) {
        Write("items.lua", GetParam().text);
    }
    ItemData& items = ItemData::Instance();
    EXPECT_EQ(items.IsLoaded(), GetParam().loaded);
    // The count is checked only for failed loads, where it must be 0 even if a complete row came
    // before the cut. It cannot replace IsLoaded, since "NoRows" loads and has no rows either.
    if (!GetParam().loaded) {
        EXPECT_EQ(items.GetRecordCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TableLoads,
                         ::testing::Values(LoadCase{"Whole", "Items = { { Name = 'a' }, { Name = 'b' } }",
                                                    true},
                                           LoadCase{"NoRows", "Items = {}", true},
                                           LoadCase{"CutInHalf", "Items = { { Name = 'a' }, { Nam", false},
                                           LoadCase{"Missing", nullptr, false},
                                           LoadCase{"WithoutItsArray", "Things = { { Name = 'a' } }", false},
                                           LoadCase{"ArrayNotATable", "Items = 'a'", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
