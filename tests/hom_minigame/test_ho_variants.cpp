// Hidden-object variants and the close-up: a drawer scene collecting for its open parent scene, groups with
// counts of their own (and their counters after a rebuild), and a close-up left by a click outside.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/color.h"
#include "foundation/string_util.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_closeup.h"
#include "hom/minigame/hom_minigame_ho_extgroups.h"
#include "hom/minigame/hom_minigame_ho_slave.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "test_ho_fixture.h"

namespace {

using ho_test::ProbeHO;
using ho_test::SceneFixture;

// A panel that keeps the rows it is given.
class RowsPanel : public hom::HOMMinigameUIBase {
public:
    RowsPanel() : hom::HOMMinigameUIBase(nullptr, nullptr) {}
    void Init() override {}
    void Show() override { ++shown; }
    bool HasItemList() override { return true; }
    void SetItemList(std::vector<hom::HOMItemListEntry>& entries, int count, bool) override {
        rows.assign(entries.begin(), entries.begin() + count);
    }
    // Goes by the name alone, so a row already found still counts as listed.
    bool HasItem(const std::string& name) override {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.name == name; });
    }
    std::vector<hom::HOMItemListEntry> rows;
    int shown = 0;
};

// k1, k2 wanted by the parent from the drawer; a1 in the parent's own room; d1 a drawer item it does not
// need, d2 one with a script; t1, t2 tickets.
const char* kItems = R"(
    { Name = "k1", IsVisible = true }, { Name = "k2", IsVisible = true }, { Name = "a1", IsVisible = true },
    { Name = "d1", IsVisible = true }, { Name = "d2", IsVisible = true, OnUse = "SHOW_ITEM" },
    { Name = "t1", IsVisible = true, Group = "tickets" }, { Name = "t2", IsVisible = true, Group = "tickets" },
    { Name = "t3", IsVisible = true, Group = "tickets" }, { Name = "i1", IsVisible = true },
)";
// Only tickets has items in the tables and texts for its row. stamps has a group record and
// nothing else, so a test can list a group that exists but is given no count.
const char* kGroups = R"(
    { Name = "tickets", Singular = "ONE", Plural = "MANY", Zero = "NONE" }, { Name = "stamps" },
)";

// Uses two rooms: the fixture's room belongs to the parent and the drawer to the slave. Parent()
// has to run before Slave(), because it writes the tables for both records and opens the game that
// the slave looks for while it loads.
class SlaveTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        drawer = std::make_unique<hom::HOMRoom>();
        drawer->name = "drawer";
    }
    void TearDown() override {
        // The slave was made for the drawer and its entries point at the drawer's items, so the
        // games go first, then the drawer, then what the base fixture holds.
        games.clear();
        drawer.reset();
        SceneFixture::TearDown();
    }
    // The parent "p" (in the fixture's room) with its list rows, and the slave record "s" with its fields.
    ProbeHO* Parent(const std::string& rows, int itemC, const std::string& slaveFields = "") {
        std::string list;
        for (const std::string& row : util::Split(rows, ";", true)) {
            list += "{ Name = 'p', " + row + " },\n";
        }
        // Both records are written together, so the slave's fields are given here although the
        // slave is made later.
        WriteTables(kItems, list,
                    "{ Name = 'p', Type = 'ho_normal', ItemList = 'p', ItemC = " + std::to_string(itemC) +
                        " },\n{ Name = 's', Type = 'ho_slave'" +
                        (slaveFields.empty() ? "" : ", " + slaveFields) + " }",
                    kGroups);
        // a1 is the only item in the parent's own room. Everything else the parent wants has to be
        // listed as external and can only be found in the drawer.
        AddItem("a1");
        ProbeHO* parent = MakeGame("p");
        parent->Start();
        return parent;
    }
    // Builds the item by hand because AddItem() serves the fixture's room. The record is looked up
    // by name, so the tables must be written by now, and Reset() comes after data and room are set
    // because it puts the item into the state its record gives.
    hom::HOMItem* InDrawer(const std::string& name) {
        auto* item = new hom::HOMItem(drawer.get());
        item->name = name;
        item->room = drawer.get();
        item->data = ItemData::Instance().Find(name);
        item->Reset();
        drawer->items.Add(item);
        return item;
    }
    hom::HOMMinigameHOSlave* Slave() {
        for (const char* name : {"k1", "k2", "d1", "d2", "t1", "t2"}) {
            InDrawer(name);
        }
        auto game = std::make_unique<hom::HOMMinigameHOSlave>(drawer.get());
        hom::HOMMinigameHOSlave* raw = game.get();
        // The slave finds its parent and chooses its items during Load(), so the drawer must
        // already be filled. Items added later would not be considered.
        raw->Load(MinigameData::Instance().Find("s"));
        // The fixture keeps the game alive; the raw pointer is good until games is cleared.
        games.push_back(std::move(game));
        return raw;
    }
    hom::HOMItem* Drawn(const std::string& name) const { return drawer->items.FindByName(name); }
    // Gives false both for an entry not yet found and for a name without an entry. Entries without
    // a data record are passed over.
    static bool Found(const hom::HOMMinigameHO& game, const std::string& name) {
        for (const auto& entry : game.items) {
            if (entry->info && entry->info->Name == name) {
                return entry->found;
            }
        }
        return false;
    }

    std::unique_ptr<hom::HOMRoom> drawer;
};

TEST_F(SlaveTest, TheDrawerOffersOnlyWhatTheParentStillNeedsAndClosesWithIt) {
    // ItemC 3 is used up by one static and two external items, so the entries are a1, k1, k2 in
    // that order and items[2] below is k2.
    ProbeHO* parent = Parent("Item = 'a1', IsStatic = true; Item = 'k1', IsExternal = true; "
                             "Item = 'k2', IsExternal = true",
                             3);
    RowsPanel panel;
    parent->panel = &panel;
    parent->RefreshUI();
    ASSERT_EQ(Click(*parent, Item("a1")), 1);
    // Has to happen before the slave is made, which takes only what is still open at that moment.
    // That leaves k1 as its single entry.
    parent->items[2]->found = true; // k2 was found before
    hom::HOMMinigameHOSlave* slave = Slave();
    ASSERT_EQ(slave->parent, parent);
    ASSERT_EQ(slave->items.size(), 1u);
    // The parent's entry for k1 has no room item, while the slave's entry is tied to the real item
    // in the drawer.
    EXPECT_EQ(slave->items[0]->item, Drawn("k1"));
    slave->Start();
    // What the parent does not need leaves the drawer; an item with a script stays.
    for (const char* gone : {"k2", "d1", "t1", "t2"}) {
        // k2 goes because the parent already has it, d1 because nobody asked for it, and the
        // tickets because the parent lists no such group.
        EXPECT_TRUE(Drawn(gone)->removed) << gone;
    }
    EXPECT_FALSE(Drawn("d2")->removed);
    EXPECT_FALSE(Drawn("k1")->removed);
    // Judged by the parent: a wrong click is the parent's, a right one is found in both games.
    EXPECT_EQ(Click(*slave, Drawn("d2")), 0);
    EXPECT_EQ(parent->wrong, (std::vector<std::string>{"<none>"}));
    EXPECT_EQ(Click(*slave, Drawn("k1")), 1);
    EXPECT_TRUE(Found(*parent, "k1"));
    EXPECT_TRUE(Found(*slave, "k1"));
    // a1 was found in the parent's room and k1 in the drawer, and both end up in the same record,
    // in the order of the clicks.
    EXPECT_EQ(parent->correct, (std::vector<std::string>{"a1", "k1"}));
    // The parent's list shows it found; the slave fills no list of its own.
    const auto row =
        std::find_if(panel.rows.begin(), panel.rows.end(), [](const auto& r) { return r.name == "k1"; });
    // Stops the test here if the row is missing, since the next check reads through the iterator.
    ASSERT_NE(row, panel.rows.end());
    EXPECT_TRUE(row->found);
    // Closing the parent closes the slave.
    EXPECT_FALSE(slave->exitRequested);
    // Sends the closed event by hand instead of closing the parent, which shows that the slave
    // reacts to the event itself. It must also drop its parent pointer, because the parent may be
    // destroyed afterwards.
    hom::HOMMinigameRegistry::Instance().Fire(hom::HOMMinigameRegistry::kClosed, parent, nullptr);
    EXPECT_TRUE(slave->exitRequested);
    EXPECT_EQ(slave->parent, nullptr);
    parent->panel = nullptr;
}

TEST_F(SlaveTest, ItemsOfTheParentsOpenGroupsCountWhenGroupsAreAllowed) {
    struct Case {
        const char* fields;
        size_t entries;
    };
    // The parent lists a group and no single items. Without AllowGroups nothing in the drawer
    // matches; with it, t1 and t2 each become an entry of the slave, though the parent has only
    // one group entry for them.
    const Case cases[] = {{"", 0}, {"Parameters = 'AllowGroups[1]'", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Order matters on each round: the old games refer to the old rooms and have to be gone
        // before the rooms are replaced.
        games.clear();
        drawer = std::make_unique<hom::HOMRoom>();
        room = std::make_unique<hom::HOMRoom>();
        ProbeHO* parent =
            Parent("Item = 'tickets', IsExternal = true, IsGroup = true, GroupC = 2", 2, c.fields);
        hom::HOMMinigameHOSlave* slave = Slave();
        ASSERT_EQ(slave->items.size(), c.entries);
        // The refused case ends here, as there is no entry to click.
        if (c.entries == 0) {
            continue;
        }
        slave->Start();
        EXPECT_EQ(Click(*slave, Drawn("t1")), 1);
        // One click moves both games: the group count of the parent goes to 1 of 2, and the
        // slave's own entry for t1 is found. After t2 the group is complete and the slave has
        // nothing left.
        EXPECT_EQ(parent->groups[0]->found, 1);
        EXPECT_TRUE(slave->items[0]->found);
        EXPECT_EQ(Click(*slave, Drawn("t2")), 1);
        EXPECT_TRUE(parent->groups[0]->IsComplete());
        EXPECT_TRUE(slave->IsSolved());
    }
}

TEST_F(SlaveTest, AnEmptyDrawerGivesUpUnlessItMustStayOpen) {
    struct Case {
        bool withParent;
        const char* fields;
        bool locked;
        bool finishes;
        const char* log;
    };
    // Two ways to end up empty, a parent that needs nothing from the drawer and no parent at all,
    // lock the slave and let it finish. DontCloseEmpty leaves it unlocked and open, and that case
    // does not check the log.
    const Case cases[] = {
        {true, "", true, true,
         "Warning: ho_slave minigame s does not contain any items required by parent p !!!"},
        {false, "", true, true, "ho_slave minigame could not find a valid parent!!!"},
        {true, "Parameters = 'DontCloseEmpty[1]'", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        games.clear();
        drawer = std::make_unique<hom::HOMRoom>();
        room = std::make_unique<hom::HOMRoom>();
        rooms_test::LogCapture log;
        ProbeHO* parent = Parent("Item = 'a1', IsStatic = true", 1, c.fields);
        // The parent is made even for this case, because Parent() also writes the slave's record.
        // Clearing the games removes it before the slave looks for one, and the pointer parent is
        // not used after that.
        if (!c.withParent) {
            games.clear();
        }
        hom::HOMMinigameHOSlave* slave = Slave();
        EXPECT_EQ(slave->parent, c.withParent ? parent : nullptr);
        EXPECT_TRUE(slave->items.empty());
        EXPECT_EQ(slave->locked, c.locked);
        if (c.log) {
            EXPECT_EQ(log.Count(c.log), 1) << c.log;
        }
        slave->Start();
        // With nothing to find an ordinary scene is solved and completes.
        const bool stays = !slave->CheckDone() && !slave->done;
        // A slave that stays has neither reported itself done nor set its done flag after one
        // check, although it has no entries.
        EXPECT_EQ(!stays, c.finishes);
    }
}

TEST_F(SlaveTest, SavingTheDrawerSavesTheParentFromSaveLevelTwo) {
    struct Case {
        int level;
        bool parentSaved;
    };
    // The save level is global. It is kept here and put back right after each save, before the
    // results are checked, so a failing check cannot leave it changed.
    const int before = HOMGameRMS::GetSaveLevel();
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{5, true}}) {
        SCOPED_TRACE(c.level);
        games.clear();
        drawer = std::make_unique<hom::HOMRoom>();
        room = std::make_unique<hom::HOMRoom>();
        // Each level needs empty save data, or a parent record saved in one round would still
        // count as saved in the next.
        hom::HOMMinigameSaveData::ResetForTests();
        hom::HOMMinigameSaveData::Instance().RegisterKinds();
        ProbeHO* parent = Parent("Item = 'k1', IsExternal = true; Item = 'k2', IsExternal = true", 2);
        hom::HOMMinigameHOSlave* slave = Slave();
        slave->Start();
        ASSERT_EQ(Click(*slave, Drawn("k1")), 1);
        HOMGameRMS::SetSaveLevel(c.level);
        EXPECT_TRUE(slave->SaveState(*slave->record));
        HOMGameRMS::SetSaveLevel(before);
        EXPECT_FALSE(hom::HOMMinigameSaveData::Instance().GetRecord(*slave->record)->invalid);
        // A record that was never saved stays invalid. The slave's own progress is kept at each of
        // the three levels, the parent's at 2 and 5 but not at 1, although the click on k1 changed
        // both games.
        EXPECT_EQ(!hom::HOMMinigameSaveData::Instance().GetRecord(*parent->record)->invalid, c.parentSaved);
    }
}

class ExtGroupsTest : public SceneFixture {
protected:
    // Works like the scene helper for ordinary hidden-object games but makes the ho_extgroups
    // kind. It does not replace the room, so it is meant to be called once per test.
    hom::HOMMinigameHOExtGroups* Scene(const std::string& rows, int itemC) {
        std::string list;
        for (const std::string& row : util::Split(rows, ";", true)) {
            list += "{ Name = 'g', " + row + " },\n";
        }
        WriteTables(kItems, list,
                    "{ Name = 'g', Type = 'ho_extgroups', ItemList = 'g', ItemC = " + std::to_string(itemC) +
                        " }",
                    kGroups);
        for (const char* name : {"t1", "t2", "t3", "i1"}) {
            AddItem(name);
        }
        return MakeGame<hom::HOMMinigameHOExtGroups>("g");
    }
};

TEST_F(ExtGroupsTest, OnlyGroupsWithACountAreListedAndTheCountersFollowEachBuild) {
    rooms_test::LogCapture log;
    // Each row but the first breaks one rule: i1 is no group, stamps has no GroupC, and nothing
    // names no group record. Only the two tickets remain against an ItemC of 3, which brings the
    // last note in the list below.
    hom::HOMMinigameHOExtGroups* game =
        Scene("Item = 'tickets', IsGroup = true, GroupC = 2, HideIfUnused = true; Item = 'i1'; "
              "Item = 'stamps', IsGroup = true; Item = 'nothing', IsGroup = true, GroupC = 1",
              3);
    const char* lines[] = {
        "Warning! Non-group entry i1 found in itemlist for ho_extgroups variant!!! Ignoring...",
        "Warning: must specify GroupC for group stamps !!!",
        "Warning: group nothing does not exist in groups data!!!",
        "Note: ho_extgroups ignores HideIfUnused for tickets and assumes unbound groups.",
        "Note: Minigame g wants to find 3 items, but its ItemList provides 2 items",
    };
    for (const char* line : lines) {
        EXPECT_EQ(log.Count(line), 1) << line;
    }
    EXPECT_TRUE(game->items.empty());
    ASSERT_EQ(game->groups.size(), 1u);
    EXPECT_EQ(game->groups[0]->group->Name, "tickets");
    EXPECT_EQ(game->groups[0]->count, 2);
    EXPECT_EQ(game->groups[0]->roomCount, 3);
    // The entry wants any two of the three tickets in the room and binds none in advance. An
    // ordinary scene would have picked members for a group marked HideIfUnused.
    EXPECT_TRUE(game->groups[0]->members.empty());
    // In the order read below: no external items, one group and one listed group. tickets counts
    // as listed because its HideIfUnused is ignored here.
    const std::vector<int> counters = {0, 0, 1, 1};
    auto read = [&] {
        return std::vector<int>{game->kindCounter, game->externalItemCount, game->groupCount,
                                game->listedGroupCount};
    };
    EXPECT_EQ(read(), counters);
    // A rebuild counts again from its own entries.
    game->BuildItemSet();
    // Counters that were added to instead of set anew would read 2 and 2 for the groups after this
    // second build.
    EXPECT_EQ(read(), counters);
    ASSERT_EQ(game->groups.size(), 1u);
}

TEST_F(ExtGroupsTest, AGroupNeedingMoreThanTheRoomShowsIsColoured) {
    hom::HOMMinigameHOExtGroups* game = Scene("Item = 'tickets', IsGroup = true, GroupC = 3", 3);
    RowsPanel panel;
    game->panel = &panel;
    game->Start();
    ASSERT_EQ(panel.rows.size(), 1u);
    const auto highlight = static_cast<int32_t>(math::PackColor(hooks->GetListHighlightColor()));
    struct Step {
        // Item to hide before the step is checked, or null to hide nothing. Items stay hidden for
        // the steps after it.
        const char* hide;
        int found;
        int32_t color;
    };
    // Three to find: three shown is enough, two is not; with one found, two shown are enough again.
    const Step steps[] = {{nullptr, 0, -1}, {"t3", 0, highlight}, {nullptr, 1, -1}, {"t2", 1, highlight}};
    // The row is coloured when fewer tickets are visible than are still to find. Hiding t3 leaves
    // 2 for 3, which is too few; with one found it is 2 for 2, which is enough; hiding t2 makes it
    // 1 for 2.
    for (const Step& step : steps) {
        if (step.hide) {
            Item(step.hide)->SetVisible(false);
        }
        // Written directly instead of clicking, because a click would also take the ticket out of
        // the room and change the number shown.
        game->groups[0]->found = step.found;
        game->RefreshUI();
        EXPECT_EQ(panel.rows[0].color, step.color) << (step.hide ? step.hide : "") << step.found;
    }
    game->panel = nullptr;
}

class CloseupTest : public SceneFixture {};

TEST_F(CloseupTest, AClickOutsideLeavesUnlessTheRecordSaysNot) {
    struct Case {
        const char* fields;
        bool leaves;
    };
    // The parameter's value decides, not its presence: DisableClickClose[0] behaves as if nothing
    // had been given.
    const Case cases[] = {{"", true},
                          {", Parameters = 'DisableClickClose[1]'", false},
                          {", Parameters = 'DisableClickClose[0]'", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        games.clear();
        // A close-up needs no items and no item list, so both tables stay empty.
        WriteTables("", "", std::string("{ Name = 'c', Type = 'closeup'") + c.fields + " }");
        auto* game = MakeGame<hom::HOMMinigameCloseup>("c");
        EXPECT_EQ(game->kindCode, 2);
        game->Start();
        // Having nothing to find does not make a close-up done, unlike a hidden-object scene,
        // which counts as solved when it has no entries.
        EXPECT_FALSE(game->CheckDone());
        EXPECT_TRUE(game->IsCloseup());
        EXPECT_FALSE(game->CanCheatSolve());
        game->OnClickOutside();
        EXPECT_EQ(game->exitRequested, c.leaves);
        // The panel's solve-and-finish always leaves; nothing is won.
        game->exitRequested = false;
        // The flag was cleared just before, so a true value can only come from Solve() itself. It
        // asks to leave even where a click outside is disabled, and the game is still not done
        // afterwards.
        game->Solve();
        EXPECT_TRUE(game->exitRequested);
        EXPECT_FALSE(game->CheckDone());
        EXPECT_FALSE(game->done);
    }
}

} // namespace
