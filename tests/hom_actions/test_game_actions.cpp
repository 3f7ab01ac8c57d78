// The game-flow keywords: which branch each test and choice runs, the keyword stages, room requests,
// the inventory, the journal, room effects, tooltips and their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_game_actions.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_reward_popup.h"
#include "hom/actions/hom_story.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_sound_data.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/kinds/hom_puzzle_item.h"
#include "hom_actions/test_actions_support.h"

namespace {

using actions_test::Probe;

// Runs the game-flow keywords as rows of an actions table and checks what they leave behind: the
// lists they started, the profile's keywords, the inventory, the journal, queued overlays, or a
// logged message. Run writes a one-row group and runs it in the fixture's room; a PROBE entry in a
// branch then shows through Started which list was chosen. The fixture also installs a profile
// store of its own as the global one, and a log capture that the message checks search. Tests that
// need an action without a room build it through the factory with null item and room, start it and
// delete it themselves.
class GameActionsTest : public actions_test::ActionsFixture {
protected:
    void SetUp() override {
        ActionsFixture::SetUp();
        JournalData::ResetForTests();
        hom::HOMJournal::ResetForTests();
        // The four items differ in what the inventory tests need: cup takes two to be complete,
        // spanner serves twice before it is used up, and blue_cup goes into the inventory as cup.
        WriteItems("{ Name = 'cup', MaxQuantity = 2, IsInventory = true },\n"
                   "{ Name = 'key', MaxQuantity = 1, IsInventory = true },\n"
                   "{ Name = 'spanner', IsInventory = true, ReuseQuantity = 2 },\n"
                   "{ Name = 'blue_cup', AddInventory = 'cup' },\n");
        Write("infos/journal.lua", R"(Journal = {
            { ID = "jn001", Title = "one" }, { ID = "jn001", Title = "two" },
        })");
        hom::JournalEnabled = true;
        std::filesystem::create_directories(folder / "save");
        store = std::make_unique<HOMGameRMS>((folder / "save").string() + "/", "f.sav");
        store->Load();
        store->AddProfile("ann", "english", "");
        // The global instance is a plain pointer to the store that this fixture owns, so TearDown
        // clears it before the store is destroyed.
        GameRMS::SetInstance(store.get());
        // The store's own start-up complaints (no save file yet) are not the actions'.
        log.reset();
        // The old capture is reset first because make_unique would otherwise build the new one
        // while the old one still exists.
        log = std::make_unique<rooms_test::LogCapture>();
    }
    void TearDown() override {
        GameRMS::SetInstance(nullptr);
        store.reset();
        hom::JournalEnabled = false;
        JournalData::ResetForTests();
        hom::HOMJournal::ResetForTests();
        ActionsFixture::TearDown();
    }
    // One group "t" of a single row of the keyword, run in the room.
    void Run(const std::string& keyword, const std::string& var1, const std::string& var2 = "",
             const std::string& var3 = "") {
        // The values are pasted between single quotes, so one that holds a quote would break the
        // row. An empty value is written as an empty string, not left out.
        WriteActions("{ Name = 't', Action = '" + keyword + "', Var1 = '" + var1 + "', Var2 = '" + var2 +
                     "', Var3 = '" + var3 + "' },");
        room->RunActions("t", false, std::string());
    }
    // Collects the arguments of the probes started so far, in order: a line ending in "start:yes"
    // gives "yes", the 6 being the length of "start:". The lines pile up over several runs, so a
    // test that runs more than one list clears them first.
    static std::vector<std::string> Started() {
        std::vector<std::string> started;
        for (const std::string& line : Probe::Lines())
            if (line.find("start:") != std::string::npos)
                started.push_back(line.substr(line.find("start:") + 6));
        return started;
    }

    std::unique_ptr<HOMGameRMS> store;
    bool Logged(const std::string& piece) const { return log->Count(piece) > 0; }

    // Built with the fixture, so it is there during the base class's SetUp; this SetUp then swaps
    // it for an empty one.
    std::unique_ptr<rooms_test::LogCapture> log = std::make_unique<rooms_test::LogCapture>();
};

// One row of the branch table: the action's three values, the state to set up before it runs, and
// the outcome. An empty started list means that neither branch may run.
struct BranchCase {
    const char* name;
    const char* keyword;
    const char* var1;
    const char* var2;
    const char* var3;
    // Set before the run: keywords, and cups in the inventory.
    const char* keywords;
    int cups;
    std::vector<std::string> started;
    // A piece of the message that must be logged; when empty, the run must log no complaint at
    // all.
    const char* logged;
};

class GameActionsBranchTest : public GameActionsTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(GameActionsBranchTest, RunsTheBranchItShould) {
    const BranchCase& c = GetParam();
    AddItem("box");
    AddItem("lamp");
    // Tests the first character, so an empty string leaves the profile without keywords.
    if (*c.keywords)
        store->SetKeywords(c.keywords, false, nullptr, false);
    if (c.cups > 0)
        hom::HOMInventory::Instance()->AddItem("cup", true, c.cups);
    Run(c.keyword, c.var1, c.var2, c.var3);
    EXPECT_EQ(Started(), c.started);
    if (*c.logged)
        EXPECT_TRUE(Logged(c.logged)) << log->Find("[MSG_");
    else
        EXPECT_EQ(actions_test::Complaints(*log), 0) << log->Find("[MSG_");
}

// Several rows pin down results that are easy to break. The item test finds "box" by "BOX". Two
// cups pass the inventory test and one does not, as cup has a MaxQuantity of 2. A state test whose
// items are all missing logs that but still runs the yes list, while an item that exists without a
// state gives the no list. A puzzle test on a missing or unsuitable item runs neither.
const BranchCase kBranchCases[] = {
    {"keyword_set", "TEST_KEYWORD", "k1,k2", "PROBE[yes]", "PROBE[no]", "k1,k2", 0, {"yes"}, ""},
    {"keyword_missing", "TEST_KEYWORD", "k1,k2", "PROBE[yes]", "PROBE[no]", "k1", 0, {"no"}, ""},
    {"keyword_no_else", "TEST_KEYWORD", "k1", "PROBE[yes]", "", "", 0, {}, ""},
    {"keyword_no_branch",
     "TEST_KEYWORD",
     "k1",
     "",
     "",
     "k1",
     0,
     {},
     "Keyword tests need at least Var1 and (Var2 or Var3) set!"},
    {"item_there", "TEST_ITEM", "BOX", "PROBE[yes]", "PROBE[no]", "", 0, {"yes"}, ""},
    {"item_missing", "TEST_ITEM", "crate", "PROBE[yes]", "PROBE[no]", "", 0, {"no"}, ""},
    {"item_no_name",
     "TEST_ITEM",
     "",
     "PROBE[yes]",
     "PROBE[no]",
     "",
     0,
     {},
     "Item tests need at least Var1 and (Var2 or Var3) set!"},
    {"inventory_complete", "TEST_INVENTORY", "cup", "PROBE[yes]", "PROBE[no]", "", 2, {"yes"}, ""},
    {"inventory_short", "TEST_INVENTORY", "cup", "PROBE[yes]", "PROBE[no]", "", 1, {"no"}, ""},
    {"inventory_none", "TEST_INVENTORY", "key", "PROBE[yes]", "PROBE[no]", "", 0, {"no"}, ""},
    {"state_all_missing",
     "TEST_STATE",
     "crate;barrel",
     "PROBE[yes]",
     "PROBE[no]",
     "",
     0,
     {"yes"},
     "Test state did not find any items to test!!"},
    {"state_one_missing",
     "TEST_STATE",
     "crate",
     "PROBE[yes]",
     "PROBE[no]",
     "",
     0,
     {"yes"},
     "Test state could not find item crate !!"},
    {"state_no_machine",
     "TEST_STATE",
     "box|lamp",
     "PROBE[yes]",
     "PROBE[no]",
     "",
     0,
     {"no"},
     "Item box does not have any state to test"},
    {"state_no_branch", "TEST_STATE", "box", "", "", "", 0, {}, "Test state requires VAR2 or VAR3 set!!"},
    {"puzzle_not_puzzle",
     "TEST_PUZZLE",
     "box",
     "PROBE[yes]",
     "PROBE[no]",
     "",
     0,
     {},
     "Item box is not a valid puzzle for puzzle test!!!"},
    {"puzzle_missing",
     "TEST_PUZZLE",
     "crate",
     "PROBE[yes]",
     "PROBE[no]",
     "",
     0,
     {},
     "Could not find item crate for puzzle test!!!"},
    {"random_needs_two",
     "RANDOM_ACTION",
     "PROBE[a]",
     "",
     "",
     "",
     0,
     {},
     "Random action needs at least VAR1 and VAR2 to work!"},
};

// The case's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GameActionsBranchTest, ::testing::ValuesIn(kBranchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameActionsTest, RandomActionChoosesOneListAndTwoWithoutAThird) {
    std::vector<std::string> seen;
    // Sixty runs make it very unlikely that one of two evenly chosen lists is missed. The size
    // check in the loop also shows that the empty third value is not taken as a choice, since that
    // would start nothing.
    for (int i = 0; i < 60; ++i) {
        Probe::Lines().clear();
        Run("RANDOM_ACTION", "PROBE[a]", "PROBE[b]");
        const auto started = Started();
        ASSERT_EQ(started.size(), 1u);
        seen.push_back(started[0]);
    }
    EXPECT_NE(std::count(seen.begin(), seen.end(), "a"), 0);
    EXPECT_NE(std::count(seen.begin(), seen.end(), "b"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a") + std::count(seen.begin(), seen.end(), "b"), 60);

    // Without item and room there is nothing to run a list on.
    WriteActions("{ Name = 't', Action = 'RANDOM_ACTION', Var1 = 'PROBE[a]', Var2 = 'PROBE[b]' },");
    std::vector<hom::HOMAction*> made;
    // The factory hands over actions that belong to the caller, hence the delete after Start.
    hom::HOMActionFactory::Instance().CreateActions(made, "t", nullptr, nullptr);
    ASSERT_EQ(made.size(), 1u);
    made[0]->Start();
    delete made[0];
    EXPECT_TRUE(Logged("Randoma action needs a valid item or room to work!"));
}

TEST_F(GameActionsTest, KeywordsAreSetStagedCommittedAndCleared) {
    // Asks for the keywords stored in the profile, where TestKeywords also counts the staged ones;
    // the difference between the two answers is what shows a keyword to be staged.
    auto stored = [&](const std::string& name) {
        return store->GetKeywords().IsAtLeast(name, 1, true, true);
    };
    Run("SET_KEYWORD", "lit");
    EXPECT_TRUE(stored("lit"));
    Run("SET_KEYWORD", "staged", "1");
    // A second value of "1" stages the keyword, and a third one ties it to the room. That is why
    // COMMIT_KEYWORDS with "1" stores "here" but leaves "staged" behind for CLEAR_KEYWORDS to
    // drop.
    Run("SET_KEYWORD", "here", "1", "1");
    EXPECT_TRUE(store->TestKeywords("staged")) << "a staged keyword answers tests";
    EXPECT_FALSE(stored("staged"));
    Run("COMMIT_KEYWORDS", "1");
    EXPECT_TRUE(stored("here")) << "the room's staged keyword";
    EXPECT_FALSE(stored("staged")) << "staged for no room";
    Run("CLEAR_KEYWORDS", "");
    EXPECT_FALSE(store->TestKeywords("staged"));
    // Clearing takes the staged keywords and not the committed ones.
    EXPECT_TRUE(store->TestKeywords("here"));
    Run("SET_KEYWORD", "");
    EXPECT_TRUE(Logged("Keywords need at least Var1 set!"));
}

TEST_F(GameActionsTest, GoRoomAsksTheRoomForAChange) {
    Run("GO_ROOM", "rm002");
    EXPECT_EQ(room->RoomRequest(), "rm002");
    Run("GO_ROOM", "");
    // The request of the first run is still there, which shows that the empty name neither
    // replaced nor cleared it.
    EXPECT_EQ(room->RoomRequest(), "rm002") << "an empty name changes nothing";
    WriteActions("{ Name = 't', Action = 'GO_ROOM', Var1 = 'rm003' },");
    std::vector<hom::HOMAction*> made;
    hom::HOMActionFactory::Instance().CreateActions(made, "t", nullptr, nullptr);
    ASSERT_EQ(made.size(), 1u);
    made[0]->Start();
    delete made[0];
    EXPECT_TRUE(Logged("No valid room passed to Go_room rm003"));
}

// The steps build on one another: the inventory and the log are both carried from one to the next,
// so their order matters.
TEST_F(GameActionsTest, InventoryAddsAndRemovals) {
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    Run("ADD_INVENTORY_INSTANT", "cup");
    ASSERT_NE(inventory->FindEntry("cup"), nullptr);
    EXPECT_EQ(inventory->FindEntry("cup")->count, 1);
    Run("REMOVE_INVENTORY", "cup");
    // The entry stays in the inventory with a count of 0 after the last one is taken, so a thing
    // is held when its count is above 0, not when its entry exists.
    EXPECT_EQ(inventory->FindEntry("cup")->count, 0);
    EXPECT_FALSE(Logged("Inv remove cannot find item"));
    // No key has been added yet, so this removal must be reported.
    Run("REMOVE_INVENTORY", "key");
    EXPECT_TRUE(Logged("Inv remove cannot find item key!"));
    // A thing that serves twice counts a use first: it is held, so nothing is reported missing.
    Run("ADD_INVENTORY_INSTANT", "spanner");
    Run("REMOVE_INVENTORY", "spanner");
    EXPECT_EQ(inventory->FindEntry("spanner")->count, 1);
    // The message is looked for with the item's name, because the one about the key is already in
    // the same log and would match a shorter piece.
    EXPECT_FALSE(Logged("Inv remove cannot find item spanner!"));
    // The second use: with a ReuseQuantity of 2 the first removal left the count at 1, and this
    // one takes it to 0.
    Run("REMOVE_INVENTORY", "spanner");
    EXPECT_EQ(inventory->FindEntry("spanner")->count, 0);
    EXPECT_FALSE(Logged("Inv remove cannot find item spanner!"));
    // Taken away for now, and given back.
    Run("ADD_INVENTORY_INSTANT", "key");
    Run("TEMP_REMOVE_INVENTORY", "key");
    EXPECT_EQ(inventory->FindEntry("key")->count, 0);
    // Gives back what TEMP_REMOVE_INVENTORY took, which a plain REMOVE_INVENTORY does not promise.
    inventory->UndoTemporaryRemovals();
    EXPECT_EQ(inventory->FindEntry("key")->count, 1);
    Run("REMOVE_INVENTORY", "");
    EXPECT_TRUE(Logged("Inv remove need either a valid item or name in Var1!"));
    Run("ADD_INVENTORY", "nothing_known");
    EXPECT_TRUE(Logged("Can't add nothing_known to inventory because item data doesn't exist!!!"));
    Run("ADD_INVENTORY_INSTANT", "");
    EXPECT_TRUE(Logged("AddInventoryInstant needs a Var1"));
    // Without the action's item there is nothing to pick up.
    Run("ADD_INVENTORY", "");
    EXPECT_TRUE(Logged("Inv adds need a valid item!"));
}

TEST_F(GameActionsTest, JournalEntriesAreAddedWhileTheJournalIsEnabled) {
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    ASSERT_NE(journal, nullptr);
    Run("ADD_JOURNAL", "jn001", "2");
    ASSERT_EQ(journal->entries.size(), 1u);
    // The two journal rows share one ID and so make one entry with two pages. Page "2" counts from
    // one, while the states and currentPage count from zero: the second state is set and the
    // current page is 1.
    EXPECT_EQ(journal->entries[0]->pageStates, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(journal->entries[0]->currentPage, 1);
    Run("ADD_JOURNAL", "");
    EXPECT_TRUE(Logged("Add Journal needs at least Var1 to be set!"));
    hom::JournalEnabled = false;
    Run("ADD_JOURNAL", "jn001", "1");
    EXPECT_TRUE(Logged("Journal not enabled! If you want journals for this game, please inform "
                       "programmer to enable it."));
    // Page "1" was asked for while the journal was off, so its state must still be 0.
    EXPECT_EQ(journal->entries[0]->pageStates, (std::vector<int32_t>{0, 1}));
}

TEST_F(GameActionsTest, MessagesOfTheUIKeywords) {
    // Each row holds the keyword, Var1 and, where a third string is given, Var2, followed by the
    // message that the run must log.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"START_MINIGAME", ""}, "Minigames need at least Var1 set!"},
        {{"START_MINIGAME", "no_such_game"}, "Start minigame failed -- Invalid minigame data!"},
        {{"START_DIALOG", ""}, "Start dialog need at least Var1 to be set!"},
        {{"START_STORY", ""}, "Start story needs at least Var1 to be set!"},
        {{"ROOM_ACTION", "r"}, "Room action need at Var1 and Var2 set!"},
        {{"ROOM_ACTION", "nowhere", "PROBE[x]"}, "Room action could not find any active room nowhere !!!"},
        {{"ADD_ROOMFX", ""}, "Room effect need at least Var1 set!"},
        {{"SET_TOOLTIP", ""}, "Set tooltip need at least Var1 set!"},
        {{"ADD_REWARD", ""}, "Reward popup needs at least Var1 set!"},
        {{"HINT_WIDGET", "panel"}, "HINT_WIDGET action needs Var1 for panel name AND Var2 for widget name!"},
        {{"HINT_WIDGET", "no_panel", "w"}, "HINT_WIDGET cannot find panel no_panel!"},
        {{"START_PROMPT", ""}, "Start Prompt requires at least Var1 set!!"},
        {{"START_YESNO", ""}, "Start Prompt requires at least Var1 set!!"},
        {{"TRIGGER_SOUND", ""}, "Sound need at least Var1 set!"},
    };
    for (const auto& [vars, message] : cases) {
        // A fresh log for each row, since START_PROMPT and START_YESNO give the same message and
        // the first would otherwise satisfy the check for the second.
        log.reset();
        log = std::make_unique<rooms_test::LogCapture>();
        Run(vars[0], vars[1], vars.size() > 2 ? vars[2] : std::string());
        EXPECT_TRUE(Logged(message)) << vars[0] << " " << vars[1];
    }
    // An action that has reported bad values must also finish; one that stayed in the room's list
    // would be running without end.
    for (hom::HOMAction* running : room->GetRunningActions())
        ADD_FAILURE() << "still running: " << running->name;
}

// A dialog that stays open until it is closed: the framework's own ends on its first tick, as no
// dialog scene can be played.
class HeldDialog : public hom::HOMDialogOverlay {
public:
    using HOMDialogOverlay::HOMDialogOverlay;
    // Calls the base overlay's Tick directly and so skips the dialog's own, which is the one that
    // would close it.
    void Tick(float step) override { HOMOverlay::Tick(step); }
};

class DialogHooks : public rooms_test::TestSysOpt {
public:
    // Puts the held dialog in place of the framework's when START_DIALOG asks for one, with the
    // owner and the list to run afterwards passed on unchanged.
    hom::HOMDialogOverlay* CreateDialogOverlay(hom::HOMRoom* owner,
                                               const std::string& afterActions) override {
        return new HeldDialog(owner, afterActions);
    }
};

TEST_F(GameActionsTest, DialogsAreQueuedByTheirSceneAndEndedByIt) {
    // The old hooks go before the new ones are built, so the two objects do not exist at the same
    // time. This must come before START_DIALOG, which needs the replacement to be in place.
    hooks.reset();
    hooks = std::make_unique<DialogHooks>();
    hom::HOMPopupManager& manager = hom::HOMPopupManager::Instance();
    Run("START_DIALOG", "dlg_ivy", "PROBE[after]");
    EXPECT_EQ(manager.GetQueuedCount(), 1u);
    // Starting only queues the dialog; the manager's update opens it, and FindOverlay is asked
    // after that.
    manager.Update(0.01f);
    auto* dialog = dynamic_cast<hom::HOMDialogOverlay*>(
        manager.FindOverlay("DLG_IVY", hom::HOMOverlay::kTypeDialog, nullptr));
    ASSERT_NE(dialog, nullptr) << "found by its scene, whatever the letter case";
    EXPECT_EQ(dialog->GetScene(), "dlg_ivy");
    EXPECT_EQ(dialog->afterActions, "PROBE[after]");
    EXPECT_TRUE(dialog->IsModal());

    Run("END_DIALOG", "dlg_other");
    EXPECT_FALSE(dialog->closed) << "another scene's end leaves it";
    Run("END_DIALOG", "");
    EXPECT_TRUE(dialog->closed) << "an empty name ends any dialog";
}

TEST_F(GameActionsTest, AStoryIsQueuedAsAModalOverlayOverTheRoom) {
    hom::HOMPopupManager& manager = hom::HOMPopupManager::Instance();
    // The third value holds the opening and the closing animation, split at the semicolon; the
    // space after it is trimmed, so the second one is "fadeout".
    Run("START_STORY", "intro", "PROBE[after]", "fadein; fadeout");
    EXPECT_EQ(manager.GetQueuedCount(), 1u);
    manager.Update(0.01f);
    auto* story = dynamic_cast<hom::HOMStoryOverlay*>(
        manager.FindOverlay("story", hom::HOMOverlay::kTypeStory, nullptr));
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->room, room.get());
    EXPECT_EQ(story->spec, "intro");
    EXPECT_EQ(story->afterActions, "PROBE[after]");
    EXPECT_EQ(story->openAnimation, "fadein");
    EXPECT_EQ(story->closeAnimation, "fadeout");
    EXPECT_TRUE(manager.IsPausing()) << "modal";
    // The fixture's room is not the pool's: the overlay, which follows only pool rooms, goes first.
    hom::HOMPopupManager::ResetForTests();
}

// A story started in a pool room that is linked from another: whatever goes first (the room, the room
// it is linked from, or the whole pool), the overlay follows and its end reads no room that is gone.
TEST_F(GameActionsTest, AStoryFollowsItsRoomWhicheverGoesFirst) {
    enum Release { kChild, kParent, kPool };
    enum On { kOnChild, kOnParent, kOnNone };
    struct Case {
        const char* name;
        // The two lists run side by side and must have the same length: after[i] is the room
        // expected once order[i] has been released.
        std::vector<Release> order;
        std::vector<On> after; // the story's room after each step
    };
    const std::vector<Case> cases = {
        {"the room, then the one it is linked from", {kChild, kParent}, {kOnParent, kOnNone}},
        {"the room it is linked from, then the room", {kParent, kChild}, {kOnChild, kOnNone}},
        {"the room, then the pool", {kChild, kPool}, {kOnParent, kOnNone}},
        {"the pool with both rooms", {kPool}, {kOnNone}},
    };
    WriteActions("{ Name = 't', Action = 'START_STORY', Var1 = 'intro' },");
    for (const Case& c : cases) {
        hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
        // Both rooms are allocated with the address of this one variable, so they share an owner;
        // it lives until the end of the pass, by which time the pool has been reset.
        const int owner = 0;
        hom::HOMRoom* parent = pool.Alloc(&owner);
        hom::HOMRoom* child = pool.Alloc(&owner);
        ASSERT_TRUE(parent->Load("r"));
        ASSERT_TRUE(child->Load("r"));
        // The link goes from parent to child, and the story is started in the child. Freeing the
        // child first moves the story to the parent, and freeing the parent then leaves it with no
        // room.
        parent->SetLinkedRoom(child);
        child->RunActions("t", false, std::string());
        hom::HOMPopupManager& manager = hom::HOMPopupManager::Instance();
        manager.Update(0.01f);
        auto* story = dynamic_cast<hom::HOMStoryOverlay*>(
            manager.FindOverlay("story", hom::HOMOverlay::kTypeStory, nullptr));
        ASSERT_NE(story, nullptr) << c.name;
        ASSERT_EQ(story->room, child) << c.name;
        for (size_t i = 0; i < c.order.size(); ++i) {
            if (c.order[i] == kChild)
                pool.Free(child);
            else if (c.order[i] == kParent)
                pool.Free(parent);
            else
                hom::HOMRoomPool::ResetForTests();
            // Picks a pointer to compare with, without reading the room behind it, as either room
            // may already be gone by now.
            hom::HOMRoom* expected = c.after[i] == kOnChild    ? child
                                     : c.after[i] == kOnParent ? parent
                                                               : nullptr;
            EXPECT_EQ(story->room, expected) << c.name << ", step " << i;
            EXPECT_EQ(story->owner, story->room) << c.name << ", step " << i;
        }
        // The overlay's end looks at its room's music; under the sanitizers a room gone would show here.
        hom::HOMPopupManager::ResetForTests();
        // The next case starts with a new pool; the overlays were dropped first, while a room they
        // might still point to was alive.
        hom::HOMRoomPool::ResetForTests();
    }
}

TEST_F(GameActionsTest, RewardsGoToTheRewardPopupWithTheirCounts) {
    hom::HOMRewardPopup& rewards = hom::HOMRewardPopup::Instance();
    Run("ADD_REWARD", "key", "", "A KEY");
    EXPECT_TRUE(rewards.IsShowing());
    EXPECT_EQ(rewards.GetRecord(), ItemData::Instance().Find("key"));
    // A reward shown as a thing of its own that goes into another item, as its flight would put it.
    Run("ADD_REWARD", "blue_cup", "2");
    EXPECT_EQ(rewards.GetQueuedCount(), 1u) << "behind the one showing";
    // Finishes the showing and the queued rewards at once. The AddInventory of blue_cup sends its
    // count of 2 to cup, so cup has an entry with 2 and blue_cup has none.
    rewards.Flush();
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory->FindEntry("cup"), nullptr);
    EXPECT_EQ(inventory->FindEntry("cup")->count, 2);
    EXPECT_EQ(inventory->FindEntry("blue_cup"), nullptr);
    EXPECT_FALSE(rewards.IsShowing());

    WriteActions("{ Name = 't', Action = 'ADD_REWARD', Var1 = 'cup' },");
    std::vector<hom::HOMAction*> made;
    hom::HOMActionFactory::Instance().CreateActions(made, "t", nullptr, nullptr);
    ASSERT_EQ(made.size(), 1u);
    made[0]->Start();
    delete made[0];
    EXPECT_TRUE(Logged("Reward popup needs a valid room!"));
}

TEST_F(GameActionsTest, TriggerSoundPlaysANamedEventWhateverTheLetterCaseOfItsType) {
    Write("infos/sounds.lua", "Sounds = {\n{ Name = 'BELL', Type = 'event', OnActivate = 'ding' },\n}\n");
    // Drops the sound table held so far, so that the rows just written are the ones read; the
    // reset at the end of the test keeps them from later tests.
    SoundData::ResetForTests();
    hom::HOMAudioManager& sounds = hom::HOMAudioManager::Instance();
    sounds.SetSoundMap(nullptr, true);
    // Looks for the sound of the event's OnActivate, "ding", among the recorded calls. Finding it
    // shows that the row was run as an event, since BELL is only the row's name.
    auto rang = [&] {
        for (const auto& call : sounds.GetCalls())
            if (call.what == "PlaySound" && call.name == "ding")
                return true;
        return false;
    };
    for (const char* type : {"event", "EVENT", "Event"}) {
        // The calls add up from run to run, so without this a "ding" from an earlier type would
        // count for the next one.
        sounds.ClearCalls();
        Run("TRIGGER_SOUND", "BELL", type);
        EXPECT_TRUE(rang()) << type;
    }
    // Any other type goes to the music manager by the sound's own name, not to the event.
    for (const char* type : {"sting", "instant", ""}) {
        sounds.ClearCalls();
        Run("TRIGGER_SOUND", "BELL", type);
        EXPECT_FALSE(rang()) << type;
    }
    SoundData::ResetForTests();
}

// A piece whose answer is fixed when it is made, so a puzzle can be set up as solved or unsolved
// without being played.
class SetPiece : public puzzle::PuzzleObject {
public:
    SetPiece(puzzle::PuzzleSystem* system, bool correct) : PuzzleObject(system), correct(correct) {}
    bool IsCorrect() const override { return correct; }
    bool correct;
};

TEST_F(GameActionsTest, APuzzleTestAsksWhetherThePuzzleIsSolved) {
    // {the pieces and whether each is in place, whether a puzzle is loaded, the list run}
    struct Case {
        std::vector<bool> pieces;
        bool loaded;
        const char* started;
    };
    // An item with no puzzle loaded counts as unsolved and runs the no list, not an error; one
    // piece out of place is enough for no, and yes needs both in place.
    const Case cases[] = {{{}, false, "no"}, {{true, false}, true, "no"}, {{true, true}, true, "yes"}};
    auto* dial = new hom::HOMPuzzleItem(room.get());
    dial->Init("dial", "", 0, 0, 10, 10, 0, "");
    room->items.Add(dial);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces.size());
        // Takes the previous case's puzzle away, so the pieces do not add up and the unloaded case
        // has none.
        dial->puzzle.reset();
        if (c.loaded) {
            dial->puzzle = std::make_unique<puzzle::PuzzleSystem>();
            for (bool correct : c.pieces)
                dial->puzzle->objects.Add(new SetPiece(dial->puzzle.get(), correct));
        }
        // Started reads all lines since the last clear, so a list run by the case before would
        // show up in this one.
        Probe::Lines().clear();
        Run("TEST_PUZZLE", "dial", "PROBE[yes]", "PROBE[no]");
        EXPECT_EQ(Started(), (std::vector<std::string>{c.started}));
    }
}

} // namespace
