// The developer aids that stay switched off: the content report (the room check's missing pictures and
// foreign item names, the mini-games' data errors) and the hidden-object cheat (Ctrl+A swaps a game for its
// "CHEAT_" copy in a panel of its own). Both are driven here with their switches turned on by the test.
#include <gtest/gtest.h>

#include <filesystem>

#include "../app/editor_test_support.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_cheat_minigame_ho.h"
#include "hom/minigame/hom_content_report.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/rooms/hom_popup_manager.h"
#include "minigame_test_support.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"

namespace minigame_test {
namespace {

using Report = hom::HOMContentReport;
using Cheat = hom::HOMCheatMinigameHO;

// Report ----------------------------------------------------------------------------------------------

struct PrefixCase {
    const char* name;
    // The expected prefix, empty when the name has no room part at all.
    const char* prefix;
};

class NamePrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(NamePrefix, IsTheRoomPartOfTheName) {
    EXPECT_EQ(Report::GetNamePrefix(GetParam().name), GetParam().prefix) << GetParam().name;
}

// The part before the first underscore is the prefix. The second part joins it when it is
// "cutscene", in any case, or a single letter: "park_b_key" gives "park_b". "park_old_key" stays
// "park", and so does "park_b", where the letter is the last part and so is the item's own name. A
// name with no underscore, or with one in front, gives an empty prefix.
INSTANTIATE_TEST_SUITE_P(Names, NamePrefix,
                         ::testing::Values(PrefixCase{"park_key", "park"},
                                           PrefixCase{"park_cutscene_door", "park_cutscene"},
                                           PrefixCase{"park_CutScene_door", "park_CutScene"},
                                           PrefixCase{"park_b_key", "park_b"},
                                           PrefixCase{"park_old_key", "park"}, PrefixCase{"park_b", "park"},
                                           PrefixCase{"park__key", "park"}, PrefixCase{"park", ""},
                                           PrefixCase{"_park_key", ""}, PrefixCase{"", ""}));

// Sets up two rooms whose layers cover the outcomes of the room check, with the report singleton
// reset before and after each test so that no entry, seen item or switch carries over.
class ReportTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        Report::ResetForTests();
        Write("rooms/vase.png", "not read, only looked for");
        // hall_unlisted is left out on purpose: it is a layer in the hall with no item record
        // behind it.
        WriteItems("{ Name = 'hall_vase' }, { Name = 'hall_cutscene_intro' }, { Name = 'hall_x_vase' },\n"
                   "{ Name = 'cellar_key' }");
        // In the hall, hall_vase is in order, hall_cutscene_intro has both a missing picture and a
        // prefix other than "hall", cellar_key has only the foreign prefix, and hall_unlisted has
        // a missing picture but no record. The room hall_x has a one-letter second part, so its
        // item's prefix must come out as "hall_x" and not "hall".
        WriteRooms({{"hall",
                     "Layers = { { Name = 'hall_vase', Image = 'vase.png' },\n"
                     "  { Name = 'hall_cutscene_intro', Image = 'gone.png' },\n"
                     "  { Name = 'cellar_key', Image = 'vase.png' },\n"
                     "  { Name = 'hall_unlisted', Image = 'gone.png' } }",
                     ""},
                    {"hall_x", "Layers = { { Name = 'hall_x_vase', Image = 'vase.png' } }", ""}});
    }
    void TearDown() override {
        Report::ResetForTests();
        RoomsFixture::TearDown();
    }
    // Flattens each entry to its kind number, a space and its message, so one vector comparison
    // checks kinds, texts and order together.
    static std::vector<std::string> Entries() {
        std::vector<std::string> lines;
        for (const Report::Entry& entry : Report::Instance().entries) {
            lines.push_back(std::to_string(entry.kind) + " " + entry.message);
        }
        return lines;
    }
    // The room is local and gone on return; what the tests look at afterwards is held by the
    // report, not by the room.
    static bool LoadRoom(const std::string& name) {
        hom::HOMRoom room;
        return room.Load(name);
    }
};

TEST_F(ReportTest, SwitchedOffAsDeliveredLoadingRoomsReportsNothing) {
    ASSERT_FALSE(Report::CheckSwitch);
    ASSERT_TRUE(LoadRoom("hall"));
    EXPECT_TRUE(Report::Instance().entries.empty());
    EXPECT_EQ(Report::Instance().seenItems.Count(), 0);
}

TEST_F(ReportTest, TheRoomCheckReportsMissingPicturesAndForeignNamesAfterTheDataErrorsBeforeIt) {
    Report::CheckSwitch = true;
    // Added before any room loads, so the expected list can show that entries keep the order they
    // were reported in.
    Report::Instance().AddDataError("col waypoints count is less than ItemC");
    ASSERT_TRUE(LoadRoom("hall"));
    ASSERT_TRUE(LoadRoom("hall_x"));
    // hall_cutscene_intro appears twice, first for its picture (kind 2) and then for its name
    // (kind 5), since its prefix is "hall_cutscene". hall_unlisted adds nothing although gone.png
    // does not exist either.
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"3 col waypoints count is less than ItemC", "2 hall_cutscene_intro",
                                        "5 Item hall_cutscene_intro in the room hall",
                                        "5 Item cellar_key in the room hall"}))
        << "hall_x_vase belongs to hall_x; an item without a record is skipped";
    Report& report = Report::Instance();
    // hall_vase, hall_cutscene_intro and cellar_key from the hall, plus hall_x_vase; the layer
    // without a record is not counted.
    EXPECT_EQ(report.seenItems.Count(), 4);
    EXPECT_EQ(report.seenItems.Find("HALL_X_VASE"), ItemData::Instance().Find("hall_x_vase"))
        << "the table's own record, found without regard to case";
    EXPECT_FALSE(report.seenItems.Has("hall_unlisted"));
}

// Cheat -----------------------------------------------------------------------------------------------

class CheatTest : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        Cheat::ResetForTests();
        // speed is given twice, as 2 in Parameters and as 9 in the numbered pair, while penalty
        // comes only from a pair; the copy test relies on both to see which source wins and that
        // pairs are carried over.
        WriteGames({"Name = 'g', Type = 'test_kind', UIType = 'test_panel', ItemC = 4, HintID = 'find_all', "
                    "CustomData = 'stash', Parameters = 'speed[2]', Param1 = 'penalty', Value1 = 3, "
                    "Param2 = 'speed', Value2 = 9"});
        hooks->editors = true;
    }
    // The holder goes first, because it was built on home and must not outlast the base fixture's
    // teardown.
    void TearDown() override {
        holder.reset();
        Cheat::ResetForTests();
        hom::HOMPopupManager::ResetForTests();
        MinigameFixture::TearDown();
    }
    // Returns null when the game does not open, so callers assert on it. The game is reached
    // through holder: once holder is reset, the pointer must be fetched again.
    TestGame* OpenGame(const std::string& name) {
        holder = std::make_unique<hom::HOMMinigameHolder>(home.get());
        if (!holder->Open(name)) {
            return nullptr;
        }
        holder->Activate();
        return Game(*holder);
    }
    // Plays the popups until the queue and the open overlays are empty, or the rounds run out.
    static void Settle() {
        hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
        // Runs all 20 rounds whatever the state, 2 seconds of popup time in steps of 0.1; callers
        // check for themselves that the entries are gone.
        for (int i = 0; i < 20; ++i) {
            popups.Update(0.1f);
        }
    }
    // Looked up afresh on each call; null until an Open has made the panel.
    static ui::UIWidget* Panel() { return ui::UIManager::Instance().FindPanel(Cheat::kPanelName); }

    editor_test::ModifierHost keys;
    std::unique_ptr<hom::HOMMinigameHolder> holder;
};

TEST_F(CheatTest, CtrlAInAHiddenObjectGameActsOnlyWithEverySwitchOn) {
    hom::HOMMinigameHO game(home.get());
    game.record = MinigameData::Instance().Find("g");
    struct Case {
        bool panelSwitch;
        bool developer;
        bool ctrl;
        int key;
        bool taken;
    };
    // The one case that is taken has to stay last: it leaves exitRequested and pendingRecord set,
    // and nothing in the loop clears them, so a refused case after it would fail.
    const Case cases[] = {
        {false, true, true, 'A', false}, // as delivered
        {true, false, true, 'A', false}, {true, true, false, 'A', false},
        {true, true, true, 'B', false},  {true, true, true, 'A', true},
    };
    for (const Case& c : cases) {
        Cheat::PanelSwitch = c.panelSwitch;
        hooks->editors = c.developer;
        keys.pressed.clear();
        if (c.ctrl) {
            keys.pressed.insert(input::kVkLeftControl);
        }
        EXPECT_EQ(game.OnKey(c.key), c.taken) << c.panelSwitch << c.developer << c.ctrl << c.key;
        EXPECT_EQ(game.exitRequested, c.taken);
        EXPECT_EQ(Cheat::Instance().pendingRecord != nullptr, c.taken);
    }
}

TEST_F(CheatTest, OpenWithoutAGameOrItsRecordIsAProgrammerAssertAndDoesNothing) {
    LogCapture log;
    hom::HOMMinigameHO bare(home.get());
    Cheat::Instance().Open(nullptr);
    // This game exists but was never given a record, the second of the two refusals counted below.
    Cheat::Instance().Open(&bare);
    EXPECT_EQ(log.Count("--- PROGRAMMER ASSERT!!! ---"), 2);
    EXPECT_FALSE(bare.exitRequested);
    EXPECT_EQ(Cheat::Instance().pendingRecord, nullptr);
    EXPECT_EQ(MinigameData::Instance().Find("CHEAT_"), nullptr);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(CheatTest, OpenMakesTheCheatRecordAndPanelAndAsksTheGameToLeave) {
    TestGame* game = OpenGame("g");
    ASSERT_NE(game, nullptr);
    // A save record under the cheat name is put in place before Open, so that its absence
    // afterwards proves Open removed it. Its key is kept as a string because the pointer must not
    // be used once the record is gone.
    hom::HOMMinigameSaveRecord* saved = hom::HOMMinigameSaveData::Instance().GetRecord(kTestKind, "CHEAT_g");
    ASSERT_NE(saved, nullptr);
    saved->invalid = false;
    const std::string savedKey = saved->GetKey();

    Cheat::Instance().Open(game);
    // The odd casing is deliberate: lookup by name ignores case, and the Name check below shows
    // the spelling actually stored.
    const MinigameInfo* cheat = MinigameData::Instance().Find("cheat_G");
    ASSERT_NE(cheat, nullptr);
    EXPECT_EQ(cheat->Name, "CHEAT_g");
    EXPECT_EQ(cheat->ItemC, 999);
    EXPECT_EQ(cheat->UIType, "cheat_ho");
    EXPECT_EQ(cheat->Type, "test_kind") << "every other field copied";
    EXPECT_EQ(cheat->HintID, "find_all");
    EXPECT_EQ(cheat->CustomData, "stash");
    EXPECT_FLOAT_EQ(cheat->Params.GetFloat("speed", 0.0f), 2.0f) << "the text wins over a numbered pair";
    EXPECT_FLOAT_EQ(cheat->Params.GetFloat("penalty", 0.0f), 3.0f) << "numbered pairs copied";
    EXPECT_EQ(MinigameData::Instance().Find("g")->ItemC, 4) << "the game's own record is untouched";
    EXPECT_EQ(hom::HOMMinigameSaveData::Instance().FindRecord(savedKey), nullptr)
        << "the cheat game starts fresh";
    EXPECT_TRUE(game->exitRequested);
    EXPECT_EQ(Cheat::Instance().pendingRecord, cheat);
    // The copy's UIType has to be known to the factory before the cheat game opens, so Open sees
    // to the registration as well.
    EXPECT_TRUE(hom::HOMMinigameUIFactory::Instance().IsRegistered("cheat_ho"));

    ui::UIWidget* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // Open only builds the panel; it stays hidden until the cheat game itself is shown.
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(panel->GetPos(), math::Vec2(0.0f, 0.0f));
    EXPECT_EQ(panel->GetSize(), math::Vec2(1.0f, 1.0f));
    auto* list = dynamic_cast<ui::UIListWidget*>(panel->FindList("ho_list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetPos(), math::Vec2(0.1f, 0.1f));
    EXPECT_EQ(list->GetSize(), math::Vec2(0.85f, 0.85f));
    // The row height is the list's height divided by nine, 0.85 / 9 or about 0.0944.
    EXPECT_NEAR(list->rowHeight * 9.0f, 0.85f, 1e-5f) << "nine rows fill the list";

    // Cleared by hand, since the first Open left it true and a second request would otherwise not
    // show.
    game->exitRequested = false;
    Cheat::Instance().Open(game);
    EXPECT_FALSE(game->exitRequested) << "a second Open while one is pending does nothing";
}

TEST_F(CheatTest, TheCheatGameOpensWhenTheGameClosesAndTheControllerIdlesWhenItCloses) {
    TestGame* game = OpenGame("g");
    ASSERT_NE(game, nullptr);
    Cheat& cheat = Cheat::Instance();
    cheat.Open(game);
    // Kept aside because pendingRecord is emptied as soon as the cheat game is made from it.
    const MinigameInfo* record = cheat.pendingRecord;
    hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();

    // Closing the first game is what starts the cheat game: the controller turns its pending
    // record into a game and queues the overlay, before any popup update runs.
    holder->Deactivate();
    ASSERT_EQ(popups.GetQueuedCount(), 1u) << "the cheat game's overlay waits in the popup queue";
    ASSERT_NE(cheat.cheatGame, nullptr);
    EXPECT_EQ(cheat.cheatGame->record, record);
    EXPECT_EQ(cheat.pendingRecord, nullptr);
    // The first game and its holder are destroyed here, so everything after this shows the cheat
    // game running without them.
    holder.reset();

    // One update moves the overlay from the queue to the open entries.
    popups.Update(0.1f);
    ASSERT_EQ(popups.GetEntries().size(), 1u);
    ui::UIWidget* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible) << "the cheat panel shows with its game";
    EXPECT_EQ(ui::UIManager::Instance().GetPanels().back().get(), panel) << "in front";
    ASSERT_NE(cheat.cheatGame->panel, nullptr);
    EXPECT_EQ(cheat.cheatGame->panel->panel, panel);

    cheat.cheatGame->exitRequested = true;
    Settle();
    EXPECT_TRUE(popups.GetEntries().empty());
    // The panel is hidden rather than destroyed, which is why the pointer taken earlier can still
    // be read.
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(cheat.cheatGame, nullptr);
    EXPECT_EQ(cheat.pendingRecord, nullptr);

    // Once more for the same game: the record already in the table is taken again.
    const int records = MinigameData::Instance().GetRecordCount();
    game = OpenGame("g");
    ASSERT_NE(game, nullptr);
    cheat.Open(game);
    EXPECT_EQ(cheat.pendingRecord, record);
    // Together with the pointer check above, this shows that a repeated Open adds no second
    // CHEAT_g record.
    EXPECT_EQ(MinigameData::Instance().GetRecordCount(), records);
}

TEST_F(CheatTest, ACheatGameThatCannotOpenLeavesTheControllerIdle) {
    TestGame* game = OpenGame("g");
    ASSERT_NE(game, nullptr);
    Cheat& cheat = Cheat::Instance();
    cheat.Open(game);
    // The copy names a kind that does not exist: it cannot be made.
    MinigameData::Instance().Find("CHEAT_g")->Type = "no_such_kind";
    holder->Deactivate();
    EXPECT_EQ(hom::HOMPopupManager::Instance().GetQueuedCount(), 0u);
    EXPECT_EQ(cheat.cheatGame, nullptr);
    EXPECT_EQ(cheat.pendingRecord, nullptr);
    // The controller's own address is its subscription key. Even after a failed start it must be
    // off the closed event, or the next game to close would reach it again.
    EXPECT_FALSE(hom::HOMMinigameRegistry::Instance()
                     .GetEvent(hom::HOMMinigameRegistry::kClosed)
                     .IsSubscribed(reinterpret_cast<intptr_t>(&cheat)));
}

} // namespace
} // namespace minigame_test
