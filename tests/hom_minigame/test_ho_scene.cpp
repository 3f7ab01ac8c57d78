// Hidden-object scenes: the set a scene chooses from its item list, clicks on listed, grouped and
// unlisted items, the list rows, hints, solving and the progress kept when a scene is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "foundation/string_util.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "test_ho_fixture.h"

namespace {

using ho_test::ProbeHO;
using ho_test::SceneFixture;

// Pool items a1..a6, statics, a reward, tickets and coins in groups, and items that may not be chosen.
const char* kItems = R"(
    { Name = "a1", IsVisible = true, Difficulty = 0 }, { Name = "a2", IsVisible = true, Difficulty = 1 },
    { Name = "a3", IsVisible = true, Difficulty = 2 }, { Name = "a4", IsVisible = true },
    { Name = "a5", IsVisible = true }, { Name = "a6", IsVisible = true },
    { Name = "s1", IsVisible = true }, { Name = "s2", IsVisible = true }, { Name = "rw", IsVisible = true },
    { Name = "ext1" },
    { Name = "t1", IsVisible = true, Group = "tickets", MetaData = "paper" },
    { Name = "t2", IsVisible = true, Group = "tickets", MetaData = "paper" },
    { Name = "t3", IsVisible = true, Group = "tickets", MetaData = "paper" },
    { Name = "c1", IsVisible = true, Group = "coins" }, { Name = "c2", IsVisible = true, Group = "coins" },
    { Name = "ghost" }, { Name = "kw", Keyword_Visible = "lamp_lit" },
    { Name = "onuse", IsVisible = true, OnUse = "SHOW_ITEM" },
)";
// Singular, Plural and Zero are string keys, picked by how many are still to find. paper and boxes
// have none: paper is reached through the MetaData of the tickets, and boxes has no item at all,
// so it can only be listed as an external group.
const char* kGroups = R"(
    { Name = "tickets", Singular = "ONE_TICKET", Plural = "TICKETS_LEFT", Zero = "NO_TICKETS" },
    { Name = "coins", Singular = "ONE_COIN", Plural = "COINS", Zero = "NO_COINS" },
    { Name = "paper" }, { Name = "boxes" },
)";
// ext1 has a data record but is left out of the room, and nodata is in the room without a record.
// The tests need both halves of that mismatch.
const char* kRoomItems[] = {"a1", "a2", "a3", "a4", "a5", "a6",    "s1", "s2",    "rw",
                            "t1", "t2", "t3", "c1", "c2", "ghost", "kw", "onuse", "nodata"};

// Each test describes its scene as list rows plus record fields. Scene() turns them into tables,
// fills a new room and returns the loaded game, so the item set is already chosen when a test gets
// it. Start() is left to the test.
class SceneTest : public SceneFixture {
protected:
    // The list rows of the scene "g", its ItemC and the record's other fields.
    ProbeHO* Scene(const std::string& rows, int itemC, const std::string& fields = "") {
        // Entries of earlier games point at items of the old room, so the games must go before the
        // room is replaced. A pointer from an earlier Scene() call is dead after this line.
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        room->name = "scene";
        std::string list;
        // Rows are separated by semicolons and each becomes one table row of the list: "Item =
        // 'a1'; Item = 's1', IsStatic = true" gives { Name = 'g', Item = 'a1' } and a second one
        // for s1. A row can therefore not contain a semicolon itself.
        for (const std::string& row : util::Split(rows, ";", true)) {
            list += "{ Name = 'g', " + row + " },\n";
        }
        // The extra fields are written last, so a field given again there replaces the one before
        // it. The missing-list test relies on this when it passes a second ItemList.
        WriteTables(kItems, list,
                    "{ Name = 'g', Type = 'ho_normal', ItemList = 'g', ItemC = " + std::to_string(itemC) +
                        (fields.empty() ? "" : ", " + fields) + " }",
                    kGroups);
        for (const char* name : kRoomItems) {
            AddItem(name);
        }
        return MakeGame("g");
    }
    // Writes each group entry as name:count/roomCount/members. "tickets:2/2/2 coins:2/2/0" means
    // two tickets picked as bound members, and two coins wanted with no particular ones chosen. A
    // game without group entries gives an empty text.
    static std::string Groups(const hom::HOMMinigameHO& game) {
        std::string text;
        for (const auto& entry : game.groups) {
            text += (text.empty() ? "" : " ") + entry->group->Name + ":" + std::to_string(entry->count) +
                    "/" + std::to_string(entry->roomCount) + "/" + std::to_string(entry->members.size());
        }
        return text;
    }
};

// What BuildItemSet hands on for one item list: "a?" stands for any one of the pool items a1..a6.
struct BuildCase {
    const char* name;
    const char* rows;
    int itemC;
    const char* fields;
    // Room items only, in the order drawn pool items, statics, reward. External rows never appear
    // here, because they have no item in the room.
    std::vector<std::string> handed;
    // The item entries of the built game: chosen room items first, external items after them.
    // Items that were merged into a group entry are missing here though they were handed on.
    std::vector<std::string> entries;
    const char* groups;
    // Places left for the draw after the fixed rows are taken off ItemC. The first case gives 10 -
    // 2 statics - 1 external - 1 reward - 3 boxes = 3. It can fall below zero, as in 4 - 2 - 1 - 3
    // = -2, and then nothing is drawn.
    int remaining;
    int externalItems;
    // Counts group rows of the list, not the group entries built from them: a plain tickets row
    // counts 1 even when no place is left for a tickets entry.
    int groupCount;
    // As groupCount, but without the rows marked HideIfUnused, so the two hidden-group cases
    // expect 1 and 0.
    int listedGroups;
    // A log line expected exactly once. An empty text means the log is not checked.
    const char* warning;
};

// How groups share the places: with ItemC 5, a1 and a2 leave three for the plain tickets row,
// giving 3/3/0, while with ItemC 3 four pool items use up all places and the tickets get no entry.
// A hidden group instead adds its items to the pool: c1 and three tickets fill four places, the
// tickets merge into one entry of 3/3/3, and c1, alone from its group, stays an item.
const BuildCase kBuildCases[] = {
    {"DrawsWhatStaticsExternalsAndTheRewardLeave",
     "Item = 'a1'; Item = 'a2'; Item = 'a3'; Item = 'a4'; Item = 'a5'; Item = 'a6';"
     "Item = 's1', IsStatic = true; Item = 's2', IsStatic = true; Item = 'ext1', IsExternal = true;"
     "Item = 'boxes', IsExternal = true, IsGroup = true, GroupC = 3",
     10,
     "RewardItem = 'rw'",
     {"a?", "a?", "a?", "s1", "s2", "rw"},
     {"a?", "a?", "a?", "s1", "s2", "rw", "ext1"},
     "boxes:3/3/0",
     3,
     1,
     1,
     1,
     ""},
    {"MoreStaticsThanItemCDrawsNothingButKeepsTheRest",
     "Item = 'a1'; Item = 's1', IsStatic = true; Item = 's2', IsStatic = true; Item = 'ext1', IsExternal = "
     "true;"
     "Item = 'boxes', IsExternal = true, IsGroup = true, GroupC = 3",
     4,
     "",
     {"s1", "s2"},
     {"s1", "s2", "ext1"},
     "boxes:3/3/0",
     -2,
     1,
     1,
     1,
     "Warning: minigame g has more items to find than specified ItemC!"},
    {"AnExternalGroupWithoutGroupCIsLeftOut",
     "Item = 'a1'; Item = 'boxes', IsExternal = true, IsGroup = true",
     1,
     "",
     {"a1"},
     {"a1"},
     "",
     1,
     0,
     0,
     0,
     "Warning: Must specify GroupC for external group boxes !!!"},
    {"AStaticHiddenGroupGivesItsPickAsOneGroupEntry",
     "Item = 'a1'; Item = 'a2'; Item = 'a3'; Item = 'tickets', IsGroup = true, HideIfUnused = true, IsStatic "
     "= true, "
     "GroupC = 2",
     4,
     "",
     {"a?", "a?", "t?", "t?"},
     {"a?", "a?"},
     "tickets:2/2/2",
     2,
     0,
     1,
     0,
     ""},
    {"AHiddenGroupFeedsThePool",
     "Item = 'c1'; Item = 'tickets', IsGroup = true, HideIfUnused = true",
     4,
     "",
     {"?", "?", "?", "?"},
     {"c1"},
     "tickets:3/3/3",
     4,
     0,
     1,
     0,
     ""},
    {"APlainGroupTakesWhatTheItemsLeave",
     "Item = 'a1'; Item = 'a2'; Item = 'tickets', IsGroup = true",
     5,
     "",
     {"a?", "a?"},
     {"a?", "a?"},
     "tickets:3/3/0",
     5,
     0,
     1,
     1,
     ""},
    {"APlainGroupIsCrowdedOutByTheItems",
     "Item = 'a1'; Item = 'a2'; Item = 'a3'; Item = 'a4'; Item = 'tickets', IsGroup = true",
     3,
     "",
     {"a?", "a?", "a?"},
     {"a?", "a?", "a?"},
     "",
     3,
     0,
     1,
     1,
     ""},
    {"TwoChosenItemsOfOneGroupBecomeOneGroupEntry",
     "Item = 't1'; Item = 't2'; Item = 'coins', IsGroup = true",
     2,
     "",
     {"t?", "t?"},
     {},
     "tickets:2/2/2 coins:2/2/0",
     2,
     0,
     1,
     1,
     ""},
    {"ALoneItemOfAnUnlistedGroupStaysAnItem",
     "Item = 'c1'; Item = 'tickets', IsGroup = true",
     1,
     "",
     {"c1"},
     {"c1"},
     "",
     1,
     0,
     1,
     1,
     ""},
    {"ItemsThatCannotBeFoundAreLeftOut",
     "Item = 'ghost', IsStatic = true; Item = 'onuse', IsStatic = true; Item = 'nodata', IsStatic = true;"
     "Item = 'kw', IsStatic = true; Item = 'a1'",
     2,
     "",
     {"a1", "kw"},
     {"a1", "kw"},
     "",
     1,
     0,
     0,
     0,
     "Item onuse has OnUse script and will be ignored!!!"},
    {"NamesThatNameNothingLeaveAnEmptyGame",
     "Item = 'nothing'; Item = 'nothere', IsExternal = true; Item = 'nogroup', IsGroup = true",
     1,
     "RewardItem = 'not_in_room'",
     {},
     {},
     "",
     0,
     0,
     1,
     1,
     "Warning: No valid items or groups found for minigame g !!!"},
};

// Takes Scene() from SceneTest and the table row from WithParamInterface, so every build case runs
// against a room of its own.
class BuildItemSetTest : public SceneTest, public ::testing::WithParamInterface<BuildCase> {};

// Matches names against patterns in order; "x?" takes any name beginning with x, each name once.
void ExpectNames(const std::vector<std::string>& names, const std::vector<std::string>& patterns) {
    // The loop below indexes both lists by the same number, so the sizes must agree first. A
    // failed ASSERT leaves only this helper; the calling test goes on with its other checks.
    ASSERT_EQ(names.size(), patterns.size()) << ::testing::PrintToString(names);
    // Without this set a repeated pattern such as "a?", "a?", "a?" would also accept the same item
    // drawn three times.
    std::set<std::string> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& pattern = patterns[i];
        // back() needs a pattern of at least one character, so the tables must not hold empty
        // ones.
        if (pattern.back() == '?') {
            // rfind with start position 0 can only match at the front, which makes it a prefix
            // test. A bare "?" leaves an empty prefix and so accepts any name, which the
            // hidden-group case uses for its four places.
            EXPECT_EQ(names[i].rfind(pattern.substr(0, pattern.size() - 1), 0), 0u)
                << names[i] << " vs " << pattern;
        } else {
            EXPECT_EQ(names[i], pattern);
        }
        EXPECT_TRUE(seen.insert(names[i]).second) << names[i] << " twice";
    }
}

TEST_P(BuildItemSetTest, SortsTheListAndCountsWhatRemains) {
    const BuildCase& c = GetParam();
    // The capture has to exist before Scene(), because the warnings are written while the game is
    // loaded, not when it starts.
    rooms_test::LogCapture log;
    ProbeHO* game = Scene(c.rows, c.itemC, c.fields);
    ExpectNames(game->handed, c.handed);
    ExpectNames(ItemNames(*game), c.entries);
    EXPECT_EQ(Groups(*game), c.groups);
    EXPECT_EQ(game->remainingSeen, c.remaining);
    EXPECT_EQ(game->externalItemCount, c.externalItems);
    EXPECT_EQ(game->groupCount, c.groupCount);
    EXPECT_EQ(game->listedGroupCount, c.listedGroups);
    if (*c.warning) {
        EXPECT_EQ(log.Count(c.warning), 1) << c.warning;
    }
    // Chosen room items are entries with their own data record.
    for (const auto& entry : game->items) {
        // External entries carry no room item, so only the others can be compared with their
        // item's data.
        if (entry->item) {
            EXPECT_EQ(entry->info, entry->item->data);
        }
        EXPECT_FALSE(entry->found);
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Lists, BuildItemSetTest, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

// While the solved scene is still busy, CheckDone runs every frame; it completed the scene again each time
// (five frames: five completions, five win stings).
TEST_F(SceneTest, ASolvedSceneThatIsStillBusyCompletesOnce) {
    ProbeHO* game = Scene("Item = 'a1'", 1);
    game->Start();
    // Keeps the scene busy, so that CheckDone cannot finish it although everything has been found.
    game->holdBusy = true;
    ASSERT_EQ(Click(*game, Item("a1")), 1);
    ASSERT_TRUE(game->IsSolved());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(game->CheckDone());
    EXPECT_EQ(game->completions, 1);
    game->holdBusy = false;
    game->CheckDone();
    // The first check after the scene is free again may either begin an ending or win at once;
    // both are accepted. What matters is that completions stays at one.
    EXPECT_TRUE(game->IsEnding() || game->won);
    EXPECT_EQ(game->completions, 1);
}

TEST_F(SceneTest, TheRefusedItemsSayWhy) {
    rooms_test::LogCapture log;
    // The returned game is not needed, since the refusals are logged while the set is built. ItemC
    // 0 keeps the draw out of it. ghost has neither IsVisible nor a Keyword_Visible; an item with
    // the keyword, such as kw, is accepted although hidden.
    Scene("Item = 'ghost', IsStatic = true; Item = 'nodata', IsStatic = true", 0);
    EXPECT_EQ(
        log.Count("Item ghost is not visible and won't become visible via keyword, and will be ignored!!!"),
        1);
    EXPECT_EQ(log.Count("Item nodata does not have data and will be ignored!!!"), 1);
}

TEST_F(SceneTest, AMissingItemListIsReportedAndTheSceneIsSolvedAtOnce) {
    rooms_test::LogCapture log;
    // The rows are still written for the list 'g', but the record now asks for 'elsewhere'. With
    // no entries nothing is left to find, so the game counts as solved even before Start().
    ProbeHO* game = Scene("Item = 'a1'", 1, "ItemList = 'elsewhere'");
    EXPECT_EQ(log.Count("Warning! Could not find itemlist elsewhere for minigame g !!!"), 1);
    EXPECT_TRUE(game->items.empty());
    EXPECT_TRUE(game->IsSolved());
}

TEST_F(SceneTest, AListedItemLeavesTheSceneAndAnUnlistedOneIsNoWrongItemHere) {
    ProbeHO* game = Scene("Item = 'a1'; Item = 'a2'", 2);
    game->Start();
    EXPECT_EQ(Click(*game, Item("a4")), 0);
    EXPECT_EQ(game->wrong, (std::vector<std::string>{"<none>"}));
    // An item without a data record cannot be matched with any entry. It gives 3 rather than 0,
    // yet it reaches the wrong-item hook as well.
    EXPECT_EQ(Click(*game, Item("nodata")), 3);
    EXPECT_EQ(game->wrong.size(), 2u);
    EXPECT_EQ(Click(*game, Item("a1")), 1);
    EXPECT_EQ(game->correct, (std::vector<std::string>{"a1"}));
    EXPECT_FALSE(Item("a1")->IsVisible());
    EXPECT_TRUE(Item("a1")->keywordsIgnored);
    // Once found, the same item is no longer taken.
    EXPECT_EQ(Click(*game, Item("a1")), 0);
    EXPECT_FALSE(game->IsSolved());
    EXPECT_EQ(Click(*game, Item("a2")), 1);
    EXPECT_TRUE(game->IsSolved());
}

// A kind that reports wrong items hands the clicked item to the penalty hook.
class ReportingHO : public ProbeHO {
public:
    using ProbeHO::ProbeHO;
    bool ReportsWrongItems() override { return true; }
};

TEST_F(SceneTest, AKindThatReportsWrongItemsHandsThemToThePenaltyHook) {
    // Scene() can only make a ProbeHO, so this test writes its tables and fills the room itself.
    // a2 is in the room but not in the list, which makes it the wrong click.
    WriteTables(kItems, "{ Name = 'g', Item = 'a1' }", "{ Name = 'g', ItemList = 'g', ItemC = 1 }", kGroups);
    AddItem("a1");
    AddItem("a2");
    auto* game = MakeGame<ReportingHO>("g");
    game->Start();
    EXPECT_EQ(Click(*game, Item("a2")), 0);
    EXPECT_EQ(game->wrong, (std::vector<std::string>{"a2"}));
}

TEST_F(SceneTest, AnExternalEntryIsFoundThroughAnItemWithItsData) {
    // External entries come after the chosen room items, so a2 is items[0] and a1 is items[1]
    // although the list names a1 first.
    ProbeHO* game = Scene("Item = 'a1', IsExternal = true; Item = 'a2'", 2);
    game->Start();
    ASSERT_EQ(game->items.size(), 2u);
    // a1 is in the room, but the external entry was made without it: its data still matches.
    EXPECT_EQ(game->items[1]->item, nullptr);
    // The entry has no item pointer to compare, so the click can only reach it through the data
    // record they share.
    EXPECT_EQ(Click(*game, Item("a1")), 1);
    EXPECT_TRUE(game->items[1]->found);
}

TEST_F(SceneTest, GroupClicksCountDownOneEntryOrEveryEntryWithMultigroup) {
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multigroup" : "first group only");
        // An external group of tickets and one of paper: every ticket is paper too.
        ProbeHO* game = Scene("Item = 'tickets', IsExternal = true, IsGroup = true, GroupC = 2;"
                              "Item = 'paper', IsExternal = true, IsGroup = true, GroupC = 2",
                              4, multi ? "Param1 = 'Multigroup', Value1 = 1" : "");
        game->Start();
        EXPECT_EQ(Click(*game, Item("t1")), 1);
        // t1 belongs to tickets by its Group and to paper by its MetaData. Without Multigroup the
        // count stops at the first matching entry, so the order of the list decides which one gets
        // it.
        EXPECT_EQ(game->groups[0]->found, 1);
        EXPECT_EQ(game->groups[1]->found, multi ? 1 : 0);
        EXPECT_EQ(Click(*game, Item("t2")), 1);
        EXPECT_EQ(game->groups[0]->found, 2);
        EXPECT_EQ(game->groups[1]->found, multi ? 2 : 0);
        // The tickets are complete; paper counts a ticket only when every group of an item is tested.
        EXPECT_EQ(Click(*game, Item("t3")), 0);
        // With Multigroup the first two clicks have already filled paper as well, so t3 finds both
        // entries at 2 of 2 and is refused. Neither count may pass its goal.
        EXPECT_EQ(game->groups[1]->found, multi ? 2 : 0);
    }
}

// A panel that lists what it is given, as the hidden-object panels do.
class ListPanel : public hom::HOMMinigameUIBase {
public:
    ListPanel() : hom::HOMMinigameUIBase(nullptr, nullptr) {}
    void Init() override {}
    void Show() override {}
    // Without true here the panel would say it has no list, and these tests depend on the game
    // sending it one.
    bool HasItemList() override { return true; }
    // Only the first count rows are valid for this call, so count must not exceed the size of
    // entries. The rows are copied, which lets a test read or erase them without touching the
    // game's own.
    void SetItemList(std::vector<hom::HOMItemListEntry>& entries, int count, bool) override {
        rows.assign(entries.begin(), entries.begin() + count);
        ++lists;
    }
    // A row already found no longer counts as listed. The game asks this before it takes an item,
    // so a panel that answers false makes a click on a wanted item fail.
    bool HasItem(const std::string& name) override {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const auto& row) { return row.name == name && !row.found; });
    }
    std::vector<hom::HOMItemListEntry> rows;
    // Number of times a list was sent, used to tell a refresh from no refresh when the rows
    // themselves look the same.
    int lists = 0;
};

TEST_F(SceneTest, TheRowsShowNamesGroupTextsAndTheHighlightOfHiddenItems) {
    // Only the plural key gets a text, with %PARAM% standing for the number left. For the other
    // keys the lookup returns an empty text and the row shows the key or item name itself, which
    // is why "a1" and "ONE_TICKET" are expected below.
    util::SetStringLookup([](const char* key) {
        return std::string(key) == "TICKETS_LEFT" ? std::wstring(L"%PARAM% TICKETS") : std::wstring();
    });
    // ItemC 6 is used up by two statics, one external item and three tickets, so nothing is drawn
    // and the rows have a fixed order: a1, kw, ext1, tickets.
    ProbeHO* game =
        Scene("Item = 'a1', IsStatic = true; Item = 'kw', IsStatic = true; Item = 'ext1', IsExternal = true;"
              "Item = 'tickets', IsExternal = true, IsGroup = true, GroupC = 3",
              6);
    ListPanel panel;
    // Set before Start() so that the list sent there reaches the panel.
    game->panel = &panel;
    game->Start();
    ASSERT_EQ(panel.rows.size(), 4u);
    // Rows hold their colour as a signed 32-bit number, so the packed colour is cast to the same
    // type before comparing. An ordinary row has -1.
    const auto highlight = static_cast<int32_t>(math::PackColor(hooks->GetListHighlightColor()));
    EXPECT_EQ(util::ToNarrow(panel.rows[0].text), "a1");
    EXPECT_EQ(panel.rows[0].color, -1);
    // kw waits for its keyword and ext1 is not in the room: both are highlighted.
    EXPECT_EQ(panel.rows[1].name, "kw");
    EXPECT_EQ(panel.rows[1].color, highlight);
    EXPECT_EQ(panel.rows[2].color, highlight);
    struct Step {
        const char* click;
        const char* text;
        int left;
    };
    // The first step clicks nothing and reads the list as Start() left it. More than one left uses
    // Plural with the number, exactly one uses Singular, and none uses Zero and marks the row
    // found.
    const Step steps[] = {
        {nullptr, "3 TICKETS", 3}, {"t1", "2 TICKETS", 2}, {"t2", "ONE_TICKET", 1}, {"t3", "NO_TICKETS", 0}};
    for (const Step& step : steps) {
        if (step.click) {
            EXPECT_EQ(Click(*game, Item(step.click)), 1) << step.click;
        }
        EXPECT_EQ(util::ToNarrow(panel.rows[3].text), step.text);
        EXPECT_EQ(panel.rows[3].value, step.left);
        EXPECT_EQ(panel.rows[3].found, step.left == 0);
    }
    // The lookup is global and would otherwise stay in force for the tests that follow.
    util::SetStringLookup(nullptr);
    // The panel lives on this test's stack while the game is kept by the fixture until later, so
    // the pointer is cleared before the panel goes.
    game->panel = nullptr;
}

// The list keeps a line's name and text while the line shows the same record: a line that comes to show
// another record, or a group line that becomes an item line, is written again.
TEST_F(SceneTest, TheRowsFollowTheEntriesWhenTheirOrderChanges) {
    ProbeHO* game = Scene("Item = 'a1'; Item = 'a2'; Item = 'a3';"
                          "Item = 'tickets', IsExternal = true, IsGroup = true, GroupC = 1",
                          4);
    ListPanel panel;
    game->panel = &panel;
    game->Start();
    // Joins name and text of each row, because a row could take over the new name and still show
    // the old text.
    const auto names = [&] {
        std::vector<std::string> shown;
        for (const auto& row : panel.rows)
            shown.push_back(row.name + "=" + util::ToNarrow(row.text));
        return shown;
    };
    const std::vector<std::string> before = names();
    ASSERT_EQ(before.size(), 4u);
    // The number of rows stays the same and only the records behind them change, so a list that
    // looked at nothing but its length would keep the old lines.
    std::reverse(game->items.begin(), game->items.end());
    game->RefreshUI();
    std::vector<std::string> expected(before.begin(), before.begin() + 3);
    std::reverse(expected.begin(), expected.end());
    expected.push_back(before[3]);
    EXPECT_EQ(names(), expected);
    // The group's line goes and an item's line takes its place.
    std::vector<std::unique_ptr<hom::HOMHOGroupEntry>> groups;
    // Swapped out rather than deleted, so that the same group entry can be put back further down.
    groups.swap(game->groups);
    // The list shrinks from four rows to three. The fourth line last showed the group, and that is
    // what it must not show again when the list grows.
    game->RefreshUI();
    ASSERT_EQ(panel.rows.size(), 3u);
    game->groups.swap(groups);
    // A copy of the first entry makes four items, so the line that belonged to the group now has
    // to show an item, and the group moves on to the fifth line.
    game->items.push_back(std::make_unique<hom::HOMHOItemEntry>(*game->items.front()));
    game->RefreshUI();
    ASSERT_EQ(panel.rows.size(), 5u);
    EXPECT_EQ(panel.rows[3].name, game->items.front()->info->Name);
    EXPECT_EQ(util::ToNarrow(panel.rows[3].text), game->items.front()->info->Name);
    EXPECT_EQ(panel.rows[4].name + "=" + util::ToNarrow(panel.rows[4].text), before[3]);
    game->panel = nullptr;
}

TEST_F(SceneTest, AnEntryThePanelDoesNotListIsNotTaken) {
    ProbeHO* game = Scene("Item = 'a1'; Item = 'a2'", 2);
    ListPanel panel;
    game->panel = &panel;
    game->Start();
    // Takes a1 off the panel only; the game still has its entry. The click below therefore fails
    // because of the panel's answer and not because a1 is unknown.
    panel.rows.erase(panel.rows.begin());
    // Gives the same 3 as an item without data, and the correct-item hook is not called.
    EXPECT_EQ(Click(*game, Item("a1")), 3);
    EXPECT_TRUE(game->correct.empty());
    EXPECT_EQ(Click(*game, Item("a2")), 1);
    game->panel = nullptr;
}

TEST_F(SceneTest, TheHintDrawsEveryFindableCandidateAndNothingElse) {
    // All four pool items are needed, with the fifth place going to one ticket, so every named
    // item has an entry and the candidates do not depend on the draw.
    ProbeHO* game = Scene("Item = 'a1'; Item = 'a2'; Item = 'a3'; Item = 'kw';"
                          "Item = 'tickets', IsExternal = true, IsGroup = true, GroupC = 1",
                          5);
    game->Start();
    ASSERT_EQ(Click(*game, Item("a3")), 1);
    std::map<std::string, int> drawn;
    // Five candidates over 600 draws average 120 each. The spread is about 10, from the square
    // root of 600 * 0.2 * 0.8, so the limits of 60 and 180 lie six spreads away and an even draw
    // practically never fails them.
    for (int i = 0; i < 600; ++i) {
        std::unique_ptr<hom::HOMGameItem> target;
        // HintTarget returns 2 and fills in a new target, which the caller owns, or returns 0 and
        // leaves the pointer empty, as the end of this test shows.
        ASSERT_EQ(game->HintTarget(&target), 2);
        ASSERT_NE(target, nullptr);
        ++drawn[target->item->name];
    }
    // Found a3 and kw (hidden until its keyword) are never drawn; the tickets of the group are.
    EXPECT_EQ(drawn.size(), 5u) << ::testing::PrintToString(drawn);
    for (const char* name : {"a1", "a2", "t1", "t2", "t3"}) {
        // Indexing the map adds a missing name with zero, so the size has to be checked before
        // this loop and not after it.
        EXPECT_GT(drawn[name], 60) << name;
        EXPECT_LT(drawn[name], 180) << name;
    }
    Click(*game, Item("a1"));
    Click(*game, Item("a2"));
    Click(*game, Item("t2"));
    std::unique_ptr<hom::HOMGameItem> none;
    // One ticket was enough for the group, so t1 and t3 are no longer candidates though still
    // visible. kw is the only entry not found, and it cannot be pointed at while hidden.
    EXPECT_EQ(game->HintTarget(&none), 0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(SceneTest, SolveFindsEverythingButExternalItems) {
    // This group is external as well, but Solve() can fill its count. Only single external items
    // hold a scene back.
    ProbeHO* game =
        Scene("Item = 'a1'; Item = 'a2'; Item = 'tickets', IsExternal = true, IsGroup = true, GroupC = 2", 4);
    game->Start();
    game->Solve();
    EXPECT_TRUE(game->IsSolved());
    EXPECT_FALSE(Item("a1")->IsVisible());

    // Scene() destroys the first game, so the pointer game must not be used from here on. ext1 has
    // no item in the room, and its entry stays unfound after Solve().
    ProbeHO* withExternal = Scene("Item = 'a1'; Item = 'ext1', IsExternal = true", 2);
    withExternal->Start();
    withExternal->Solve();
    EXPECT_FALSE(withExternal->IsSolved());
}

TEST_F(SceneTest, StartHidesUnusedListItemsAndShowsTheChosenOnes) {
    // a1..a3 are hidden unless chosen; the scene needs one of them.
    ProbeHO* game = Scene("Item = 'a1', HideIfUnused = true; Item = 'a2', HideIfUnused = true;"
                          "Item = 'a3', HideIfUnused = true; Item = 'a4'",
                          1);
    // Hidden after the set has been chosen, so if a1 is the drawn item, Start() itself has to show
    // it again.
    Item("a1")->SetVisible(false);
    game->Start();
    ASSERT_EQ(game->items.size(), 1u);
    // Any of the four names may be drawn, so the checks ask which one it was and compare the
    // others with it. They hold for each outcome.
    hom::HOMItem* chosen = game->items[0]->item;
    EXPECT_TRUE(chosen->IsVisible());
    for (const char* name : {"a1", "a2", "a3"}) {
        if (Item(name) != chosen) {
            EXPECT_TRUE(Item(name)->removed) << name;
        }
    }
    // Not marked: stays as clutter.
    EXPECT_TRUE(Item("a4")->IsVisible());
}

TEST_F(SceneTest, LeftHalfDoneTheSceneGoesOnWhereItWasUnlessItAlwaysResets) {
    for (const bool alwaysReset : {false, true}) {
        SCOPED_TRACE(alwaysReset ? "AlwaysReset" : "kept");
        // The save data is shared by the whole program. Without a reset the second round would
        // begin with the progress saved by the first.
        hom::HOMMinigameSaveData::ResetForTests();
        hom::HOMMinigameSaveData::Instance().RegisterKinds();
        // Eight places for eight items: each visit chooses all of them, so the second visit can be
        // compared by name whatever order they come in.
        ProbeHO* game = Scene("Item = 'a1', HideIfUnused = true; Item = 'a2', HideIfUnused = true;"
                              "Item = 'a3', HideIfUnused = true; Item = 'a4', HideIfUnused = true;"
                              "Item = 'a5', HideIfUnused = true; Item = 'a6', HideIfUnused = true;"
                              "Item = 's1', HideIfUnused = true; Item = 's2', HideIfUnused = true",
                              8, alwaysReset ? "Param1 = 'AlwaysReset', Value1 = 1" : "");
        game->Start();
        for (const char* name : {"a2", "s1", "a5"}) {
            ASSERT_EQ(Click(*game, Item(name)), 1);
        }
        // Progress is saved while the game is still running, before Stop() ends the visit.
        ASSERT_TRUE(game->SaveState(*game->record));
        game->Stop();

        // The room comes back as its records say; the next visit makes a new scene.
        for (int i = 0; i < room->items.Count(); ++i) {
            // Makes the found items visible again, so that only the saved progress can hide them
            // in the next visit.
            room->items.At(i)->Reset();
        }
        // Made directly and not through Scene(), which would replace the room and the tables. It
        // loads the same record 'g', under which the progress was saved.
        auto* again = MakeGame<ProbeHO>("g");
        again->Start();
        int found = 0;
        for (const auto& entry : again->items) {
            const bool earlier =
                entry->item->name == "a2" || entry->item->name == "s1" || entry->item->name == "a5";
            EXPECT_EQ(entry->found, earlier && !alwaysReset) << entry->item->name;
            EXPECT_EQ(entry->item->IsVisible(), !entry->found) << entry->item->name;
            found += entry->found;
        }
        EXPECT_EQ(again->items.size(), 8u);
        EXPECT_EQ(found, alwaysReset ? 0 : 3);
        // A scene that goes on from saved progress is not a first start; one that always resets is
        // a first start each time.
        EXPECT_EQ(again->firstStart, alwaysReset);
    }
}

TEST_F(SceneTest, AKeywordChangeRefreshesTheListUntilTheSceneIsDone) {
    ProbeHO* game = Scene("Item = 'kw'", 1);
    ListPanel panel;
    game->panel = &panel;
    game->Start();
    const int before = panel.lists;
    // The keyword change alone must bring exactly one new list, with no click and no call to
    // RefreshUI() from the test.
    store->SetKeywords("lamp_lit", false, nullptr, true);
    EXPECT_EQ(panel.lists, before + 1);
    // Set by hand to stand for a finished scene. The game still exists and still has its panel,
    // but further keyword changes must no longer reach the list.
    game->done = true;
    store->SetKeywords("lamp_out", false, nullptr, true);
    EXPECT_EQ(panel.lists, before + 1);
    game->panel = nullptr;
}

} // namespace
