// Journal, mini-game, item-state and item-list tables: rows in, records out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"
#include "hom/data/hom_tripeaks_data.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom_data/data_test_support.h"

using testsupport::LogCapture;

namespace {

// Each test writes Lua tables into the data folder and then asks the table's Instance() for the
// records. The first Instance() call after a reset reads the file, so files, limits and log
// captures have to be in place before it.
class GameTables : public testsupport::DataFolderTest {};

using Names = std::vector<std::string>;

// A missing list reads as an empty one, so a test that expects entries fails on the comparison and
// does not dereference null.
Names EntryItems(const ItemListInfo* list) {
    Names items;
    if (list != nullptr) {
        for (const auto& entry : list->Entries) {
            items.push_back(entry->Item);
        }
    }
    return items;
}

TEST_F(GameTables, JournalRowsOfOneIdBecomePagesAndLayoutsAreCollectedOnce) {
    Write("journal.lua", R"(
        Journal = {
            { ID = "jn001", Type = "note", Group = "story", Title = "T1", Body = "B1", Layout = "page_note" },
            { ID = "jn002", Type = "card", Title = "Code", Image = "codecard", Caption = "C" },
            { ID = "JN001", Type = "ignored", Group = "ignored", Title = "T2", Layout = "PAGE_NOTE" },
            { ID = "jn001", Title = "T3", Layout = "page_photo", CustomData = "x" },
            { Title = "no id" },
        }
    )");
    JournalData& journal = JournalData::Instance();
    // Five rows give two records: three rows share one ID regardless of case, and the row without
    // an ID is dropped.
    EXPECT_EQ(journal.records.Count(), 2);
    const JournalInfo* note = journal.Find("jn001");
    ASSERT_NE(note, nullptr);
    // Type and Group come from the first row of an ID. The later row that says "ignored" only adds
    // a page.
    EXPECT_EQ(note->Type, "note");
    EXPECT_EQ(note->Group, "story");
    ASSERT_EQ(note->Pages.size(), 3u);
    EXPECT_EQ(note->Pages[0].Title, "T1");
    EXPECT_EQ(note->Pages[0].Body, "B1");
    EXPECT_EQ(note->Pages[1].Title, "T2");
    EXPECT_EQ(note->Pages[2].Title, "T3");
    EXPECT_EQ(note->Pages[2].CustomData, "x");
    EXPECT_EQ(journal.Find("jn002")->Pages[0].Caption, "C");
    // "PAGE_NOTE" equals "page_note" when case is ignored, so the first spelling stays and is
    // listed once. The page of jn002 names no layout and adds nothing.
    EXPECT_EQ(journal.GetLayouts(), (Names{"page_note", "page_photo"}));
}

TEST_F(GameTables, MinigameRowsReadEveryKeyAndBuildTheirParameters) {
    Write("minigames.lua", R"(
        Minigames = {
            { Name = "ho001a", Type = "ho_normal", Room = "ho001a", UIType = "morv_ho", ItemList = "ho001a",
              ItemC = 10, RewardItem = "rm003_key", EndDelayFX = "MORVWinFX[winfx_gold]",
              CompletedKeyword = "ho001a_done", ClickContinue = true, WinDelay = 1.5,
              Parameters = "speed[2], label['door']", Param1 = "speed", Value1 = 9, Param2 = "tilt",
              Value2 = 0.25, Param4 = "never", Value4 = 4 },
            { Name = "defaults", Type = "selection" },
            { Name = "untyped", Room = "x" },
            { Name = "", Type = "selection" },
        }
    )");
    MinigameData& games = MinigameData::Instance();
    // A row needs both a Name and a Type to become a record, so "untyped" and the row with an
    // empty name are left out.
    EXPECT_EQ(games.records.Count(), 2);
    EXPECT_EQ(games.Find("untyped"), nullptr);

    const MinigameInfo* ho = games.Find("HO001A");
    ASSERT_NE(ho, nullptr);
    EXPECT_EQ(ho->UIType, "morv_ho");
    EXPECT_EQ(ho->ItemC, 10);
    EXPECT_EQ(ho->RewardItem, "rm003_key");
    EXPECT_EQ(ho->EndDelayFX, "MORVWinFX[winfx_gold]");
    EXPECT_TRUE(ho->ClickContinue);
    EXPECT_FLOAT_EQ(ho->WinDelay, 1.5f);
    // The Parameters text keeps its speed; the numbered pairs stop at the first missing name.
    EXPECT_FLOAT_EQ(ho->Params.GetFloat("speed", 0.0f), 2.0f);
    EXPECT_EQ(ho->Params.GetString("label", ""), "door");
    // Value1 did not replace the speed of 2 from the text, but the second pair, which the text
    // doesn't mention, is added.
    EXPECT_FLOAT_EQ(ho->Params.GetFloat("tilt", 0.0f), 0.25f);
    // There is no Param3, so reading ends there and Param4 is never reached.
    EXPECT_FALSE(ho->Params.Has("never"));

    // This row gives only the two required keys, so the values below are the defaults of a record.
    // Several of them are not zero: one round, a WinDelay of -1 and the text "default" for
    // EndDelayFX.
    const MinigameInfo* plain = games.Find("defaults");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Rounds, 1);
    EXPECT_EQ(plain->ItemC, 0);
    EXPECT_EQ(plain->ClearTooltip, -9999);
    EXPECT_EQ(plain->EndDelayFX, "default");
    EXPECT_FLOAT_EQ(plain->WinDelay, -1.0f);
    EXPECT_FALSE(plain->ClickContinue || plain->FastSkip || plain->ClearMouseItem);
    EXPECT_EQ(plain->Params.Count(), 0);
}

TEST_F(GameTables, ItemStatesPairKeywordsWithStatesAndReportBadPieces) {
    Write("itemstates.lua", R"(
        ItemStates = {
            { Name = "lever_up", Image = "lever_up", Duration = 0.25, IsCorrect = true, LeftClick = "lever_down",
              Keywords = " power_on : lever_down , a,b:lever_up, x:y:z, lonely",
              Children = "knob, , plate ", CanShake = "time[0.5], strength[3]" },
            { Name = "blank" },
            { Image = "no name" },
        }
    )");
    // The capture has to exist before Instance(), since the warnings are logged while the file is
    // read.
    LogCapture log;
    ItemStateData& states = ItemStateData::Instance();
    // A name alone is enough for a record, while the row that has only an image is dropped.
    EXPECT_EQ(states.records.Count(), 2);
    const ItemStateInfo* up = states.Find("LEVER_UP");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->Image, "lever_up");
    EXPECT_FLOAT_EQ(up->Duration, 0.25f);
    EXPECT_TRUE(up->IsCorrect);
    EXPECT_EQ(up->LeftClick, "lever_down");
    // "a,b:lever_up" is cut at the comma first: "a" alone is reported, "b:lever_up" is a pair.
    ASSERT_EQ(up->Keywords.size(), 2u);
    // Blanks around both halves of a pair are trimmed.
    EXPECT_EQ(up->Keywords[0].Keywords, "power_on");
    EXPECT_EQ(up->Keywords[0].State, "lever_down");
    EXPECT_EQ(up->Keywords[1].Keywords, "b");
    EXPECT_EQ(up->Keywords[1].State, "lever_up");
    // The three bad pieces are "a", "x:y:z" and "lonely". A piece must hold exactly one colon, and
    // a bad one doesn't stop the pieces after it.
    EXPECT_EQ(log.Count("Invalid keyword-state set '"), 3);
    EXPECT_TRUE(
        log.Contains("Invalid keyword-state set 'x:y:z' for ItemStateInfo lever_up !!  [MSG_WARNING]"));
    EXPECT_TRUE(log.Contains("hom_data.cpp("));
    // The empty piece between the two commas is dropped and the blanks around the names are
    // trimmed.
    EXPECT_EQ(up->Children, (Names{"knob", "plate"}));
    EXPECT_FLOAT_EQ(up->CanShake.GetFloat("time", 0.0f), 0.5f);
    EXPECT_EQ(up->CanShake.GetInt("strength", 0), 3);

    const ItemStateInfo* blank = states.Find("blank");
    ASSERT_NE(blank, nullptr);
    // As these fields default to -9999 and not to 0, a row that sets 0 can be told from one that
    // leaves the key out.
    EXPECT_EQ(blank->Rotation, -9999);
    EXPECT_EQ(blank->OffsetX, -9999);
    EXPECT_EQ(blank->OffsetY, -9999);
    EXPECT_FLOAT_EQ(blank->Duration, 0.5f);
    EXPECT_TRUE(blank->Keywords.empty());
    EXPECT_TRUE(blank->Children.empty());
}

TEST_F(GameTables, ItemListRowsAppendAndNumberedRunsExpand) {
    Write("itemlist.lua", R"(
        ItemList = {
            { Name = "ho001a", Item = "whistle", Params = "pos[(1;2)]|label['a,b']|speed[3]" },
            { Name = "ho001a", Item = "key", FromIdx = 1, ToIdx = 3, GroupC = 2, IsStatic = true },
            { Name = "HO001A", Item = "bell", FromIdx = 3, ToIdx = 1 },
            { Name = "other", Item = "ticket", IsGroup = true, VariationC = 2, RoundMin = 1, RoundMax = 2 },
            { Name = "ho001a", Item = "" },
            { Item = "orphan" },
        }
    )");
    ItemListData& lists = ItemListData::Instance();
    // The rows with an empty item or without a name are dropped, and "HO001A" joins the list
    // "ho001a", which leaves two lists.
    EXPECT_EQ(lists.records.Count(), 2);
    const ItemListInfo* list = lists.Find("ho001a");
    ASSERT_NE(list, nullptr);
    // Entries keep the order of the rows. FromIdx 1 to ToIdx 3 makes three numbered entries, while
    // the reversed range 3 to 1 makes a single entry without a number.
    EXPECT_EQ(EntryItems(list), (Names{"whistle", "key001", "key002", "key003", "bell"}));
    // Params are cut at "|" only, so a text with a comma stays whole.
    EXPECT_EQ(list->Entries[0]->Params.GetString("label", ""), "a,b");
    EXPECT_EQ(list->Entries[0]->Params.GetInt("speed", 0), 3);
    // Inside a vector value the semicolon separates the coordinates, so (1;2) has y = 2.
    EXPECT_FLOAT_EQ(list->Entries[0]->Params.GetVec2("pos", 0, 0).y, 2.0f);
    // Every expanded entry is a copy of the row.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(list->Entries[i]->GroupC, 2);
        EXPECT_TRUE(list->Entries[i]->IsStatic);
    }
    // The row for the bell gives neither key, so this shows their default of -1.
    EXPECT_EQ(list->Entries[4]->InitialVariation, -1);
    EXPECT_EQ(list->Entries[4]->RoundMin, -1);
    const ItemListInfo* other = lists.Find("other");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->Entries.size(), 1u);
    EXPECT_TRUE(other->Entries[0]->IsGroup);
    EXPECT_EQ(other->Entries[0]->VariationC, 2);
    EXPECT_EQ(other->Entries[0]->RoundMax, 2);
}

TEST_F(GameTables, ItemListRunsBeyondTheExpansionLimitsAreRefusedWithAWarning) {
    Write("itemlist.lua", R"(
        ItemList = {
            { Name = "l", Item = "a" },
            { Name = "l", Item = "typo", FromIdx = 1, ToIdx = 2000000000 },
            { Name = "m", Item = "huge", FromIdx = 0, ToIdx = 2147483647 },
        }
    )");
    LogCapture log;
    // The oversized row is refused as a whole. The entry from the row before it stays and no part
    // of the run is added.
    EXPECT_EQ(EntryItems(ItemListData::Instance().Find("l")), (Names{"a"}));
    // The only row of "m" was refused, so no empty list is left under that name.
    EXPECT_EQ(ItemListData::Instance().Find("m"), nullptr);
    EXPECT_TRUE(
        log.Contains("Row 2 of infos/itemlist.lua would expand into 2000000000 records, more than the "
                     "limit of 10000 per row; the row is refused  [MSG_WARNING]"));
    // The run from 0 to 2147483647 has 2147483648 entries, one more than a 32-bit int can hold, so
    // the size has to be worked out in a wider type.
    EXPECT_TRUE(log.Contains("Row 3 of infos/itemlist.lua would expand into 2147483648 records"));

    // The file as a whole has its own bound: the second run no longer fits, the third still does.
    ItemListData::ResetForTests();
    // The limits are returned by reference and changed in place. They take effect when the table
    // is read again by the next Instance() call.
    hom::GetExpansionLimits().perRow = 5;
    hom::GetExpansionLimits().perFile = 6;
    Write("itemlist.lua", R"(
        ItemList = {
            { Name = "l", Item = "a", FromIdx = 1, ToIdx = 4 },
            { Name = "l", Item = "b", FromIdx = 1, ToIdx = 4 },
            { Name = "l", Item = "c", FromIdx = 1, ToIdx = 2 },
            { Name = "l", Item = "d", FromIdx = 1, ToIdx = 6 },
        }
    )");
    // The warnings of the first file are dropped so that the checks below see only those of the
    // second.
    log.Clear();
    // The first row uses 4 of the 6 entries. The second asks for 4 with 2 left and is refused
    // without using any up, so the third, which asks for 2, still fits exactly.
    EXPECT_EQ(EntryItems(ItemListData::Instance().Find("l")),
              (Names{"a001", "a002", "a003", "a004", "c001", "c002"}));
    EXPECT_TRUE(
        log.Contains("Row 2 of infos/itemlist.lua would expand into 4 records, more than the 2 left of "
                     "the limit of 6 per file; the row is refused"));
    // Nothing of the file's bound is left by now either, but a run of 6 already breaks the bound
    // of 5 per row, and that is the reason reported.
    EXPECT_TRUE(
        log.Contains("Row 4 of infos/itemlist.lua would expand into 6 records, more than the limit of 5 "
                     "per row"));
}

// Counts the game makes that many things of: a pile card each, 52 cards a deck counted in an int, a click
// each in a hint. Kept to what the board holds, with a warning naming the file and the value.
TEST_F(GameTables, CountsThatDriveWorkAreKeptToWhatTheGameHoldsWithAWarning) {
    // Here read is a function because the lookup loads the table, so it may only run after the
    // case's file is written. A null warning means that the value must pass unchanged and
    // unreported.
    struct Case {
        const char* file;
        const char* text;
        std::function<int()> read;
        int kept;
        const char* warning;
    };
    // The DeckC of 41297763 is the smallest that overflows an int when multiplied by 52: the
    // product is 2147483676, and the largest int is 2147483647.
    const Case cases[] = {
        {"tripeaks.lua", "Tripeaks = { { Name = 't', PileC = 2000000 } }",
         [] { return hom::HOMTripeaksInfoData::Find("t", 1)->PileC; }, 256,
         "Row 1 of infos/tripeaks.lua: PileC 2000000 is more than 256; 256 taken"},
        {"tripeaks.lua", "Tripeaks = { { Name = 't', DeckC = 41297763, PileC = 3 } }",
         [] { return hom::HOMTripeaksInfoData::Find("t", 1)->DeckC; }, 100,
         "Row 1 of infos/tripeaks.lua: DeckC 41297763 is more than 100; 100 taken"},
        {"itemlist.lua", "ItemList = { { Name = 'l', Item = 'dial', VariationC = 3000000 } }",
         [] { return ItemListData::Instance().Find("l")->Entries[0]->VariationC; }, 999,
         "Row 1 of infos/itemlist.lua: VariationC 3000000 is more than 999; 999 taken"},
        {"itemlist.lua", "ItemList = { { Name = 'l', Item = 'dial', VariationC = 999 } }",
         [] { return ItemListData::Instance().Find("l")->Entries[0]->VariationC; }, 999, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Several cases write the same file, so the tables are reset each time; otherwise the
        // records of the previous case would be returned.
        hom::ResetDataTablesForTests();
        Write(c.file, c.text);
        LogCapture log;
        EXPECT_EQ(c.read(), c.kept);
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(c.warning)) << log.All();
        } else {
            // A value equal to the limit is allowed: 999 is kept without a warning.
            EXPECT_FALSE(log.Contains("taken")) << log.All();
        }
    }
}

TEST_F(GameTables, ItemListRowsMatchTheirItemVariationsOrGroupMembers) {
    // The Group key holds several group names separated by blanks, so the apple is in both "bowl"
    // and "Fruit" while the stone is only in "bowl".
    Write("items.lua", R"(
        Items = {
            { Name = "apple", Group = "bowl Fruit" },
            { Name = "stone", Group = "bowl" },
        }
    )");
    ItemListRow plain;
    plain.Item = "Key";
    ItemListRow variations;
    variations.Item = "Key";
    variations.VariationC = 3;
    ItemListRow group;
    group.Item = "fruit";
    group.IsGroup = true;
    struct Case {
        const ItemListRow* row;
        const char* name;
        bool matches;
    };
    // A plain row matches its own name only. With VariationC = 3 the names key_001 to key_003
    // match, but neither the bare name nor number 0 or 4. A group row matches the members of the
    // group, not the group's own name or an item without a record. Case is ignored throughout.
    const Case cases[] = {
        {&plain, "KEY", true},           {&plain, "key_001", false},      {&plain, "", false},
        {&variations, "key_002", true},  {&variations, "KEY_003", true},  {&variations, "Key", false},
        {&variations, "Key_004", false}, {&variations, "key_000", false}, {&group, "APPLE", true},
        {&group, "stone", false},        {&group, "fruit", false},        {&group, "pear", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.row->Matches(c.name), c.matches) << c.row->Item << " / " << c.name;
    }
}

TEST_F(GameTables, TheGamesHooksObjectNamesTheNumberedEntries) {
    // The override joins the parts with "#", so its names can't be mistaken for those of the
    // default format.
    struct Hooks : hom::HOMSysOpt {
        std::string FormatIndexedName(const std::string& name, int a, int b) const override {
            return name + "#" + std::to_string(a) + "#" + std::to_string(b);
        }
    };
    Write("itemlist.lua", "ItemList = { { Name = 'l', Item = 'key', FromIdx = 0, ToIdx = 1 } }");
    // Constructing the object is enough to make it the current hooks object. It must exist before
    // the list is first read, because the entry names are formed during loading.
    Hooks hooks;
    // Index 0 is a valid start, so the run 0 to 1 gives two entries. The second number is -1
    // because a list entry has no variation.
    EXPECT_EQ(EntryItems(ItemListData::Instance().Find("l")), (Names{"key#0#-1", "key#1#-1"}));
    ItemListRow row;
    row.Item = "key";
    row.VariationC = 1;
    // Matching forms its names through the same hook, this time with -1 for the index and the
    // variation as the second number.
    EXPECT_TRUE(row.Matches("KEY#-1#1"));
}

TEST(HooksObject, FormatIndexedNameAndTheMainSubGame) {
    // This test expects that no other hooks object is alive when it starts.
    EXPECT_EQ(hom::HOMSysOpt::Instance(), nullptr);
    {
        // The inner scope ends the object's life, so that the check after it can show that the
        // destructor withdraws the object again.
        hom::HOMSysOpt hooks;
        EXPECT_EQ(hom::HOMSysOpt::Instance(), &hooks);
        EXPECT_EQ(hooks.FormatIndexedName("x", -1, -1), "x");
        // A negative number leaves its part out, while 0 is a real number and is written as 000.
        EXPECT_EQ(hooks.FormatIndexedName("x", -1, 0), "x_000");
        EXPECT_EQ(hooks.FormatIndexedName("x", 5, -1), "x005");
        EXPECT_EQ(hooks.FormatIndexedName("x", 12, 3), "x012_003");
        // Three digits are the minimum width; longer numbers are written in full.
        EXPECT_EQ(hooks.FormatIndexedName("door", 1234, 5), "door1234_005");
        EXPECT_EQ(hooks.GetMainSubGameName(), "main");
        // The result is cut at 255 characters.
        EXPECT_EQ(hooks.FormatIndexedName(std::string(300, 'a'), 1, -1).size(), 255u);
    }
    EXPECT_EQ(hom::HOMSysOpt::Instance(), nullptr);
    // The free function works without a hooks object and then uses the default format.
    EXPECT_EQ(hom::FormatIndexedName("door", 2, 7), "door002_007");
}

} // namespace
