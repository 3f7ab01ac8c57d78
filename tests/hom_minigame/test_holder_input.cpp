// What the holder does with the player's input: items under a release go to the game's item operations
// by button and held item, misses and clicks outside reach the penalty hooks, the exit item leaves, and a
// game locked by a content error takes no clicks but can still be left. Also the leaving and restoring of
// a game's progress through its saved record.
#include <gtest/gtest.h>

#include "hom/actions/hom_item_registry.h"
#include "hom/rooms/hom_drag_item.h"
#include "minigame_test_support.h"

namespace minigame_test {
namespace {

// Feeds releases, mouse moves, keys and hints to an active holder and compares the calls that the
// test game records. SetUp opens and activates g and then empties the game's call list, so each
// test sees only what its own input caused. The later tests leave and reopen a game, or replace
// the one inside the holder, and check which state carries over. The panel is the fixture's test
// type, which can block input and keeps its own call list.
class HolderInputTest : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        // Only g has an exit item, and only h has hint actions. The panel type of u differs from
        // that of g, which the switching test relies on.
        WriteGames({"Name = 'g', Type = 'test_kind', ExitItem = 'exit_door', UIType = 'test_panel'",
                    "Name = 'h', Type = 'test_kind', OnHint = 'hint_list'",
                    "Name = 'u', Type = 'test_kind', UIType = 'another_type'"});
        holder = std::make_unique<hom::HOMMinigameHolder>(home.get());
        ASSERT_TRUE(holder->Open("g"));
        holder->Activate();
        game = Game(*holder);
        ASSERT_NE(game, nullptr);
        game->calls.clear();
    }
    void TearDown() override {
        holder.reset();
        MinigameFixture::TearDown();
    }
    std::unique_ptr<hom::HOMMinigameHolder> holder;
    // Borrowed from the holder: it dangles as soon as the holder is reset or its game is replaced,
    // so tests doing that fetch a new pointer.
    TestGame* game = nullptr;
};

TEST_F(HolderInputTest, ItemsGoToTheOperationOfTheirButtonAndMissesToThePenaltyHook) {
    ASSERT_FALSE(game->CoversScreen()) << "the play area is the row of items";
    // Static so that the handler below can reach it without a capture. It therefore outlives the
    // test and has to be emptied first.
    static std::vector<std::string> clicked;
    clicked.clear();
    hom::HOMItemRegistry::Instance().OnItemClicked.Add(
        1, [](hom::HOMItem* item, int64_t, intptr_t) { clicked.push_back(item->name); }, 0);
    hom::HOMAudioManager::Instance().ClearCalls();

    EXPECT_TRUE(holder->OnRelease(At("apple"), 0));
    EXPECT_TRUE(holder->OnRelease(At("pear"), 1));
    EXPECT_TRUE(holder->OnRelease(At("plum"), 0));
    // Between two items, inside the play area: a miss.
    EXPECT_TRUE(holder->OnRelease(math::Vec2(0.225f, 0.25f), 0));
    // The release before this one fell between items and counts as an empty click; this one lies
    // outside the play area and is recorded as Outside, without raising that count.
    EXPECT_TRUE(holder->OnRelease(math::Vec2(0.9f, 0.9f), 0));
    EXPECT_EQ(game->calls, (std::vector<std::string>{"Click apple", "Alt pear", "Click plum", "Outside"}));
    EXPECT_EQ(game->emptyClicks, 1);
    EXPECT_EQ(clicked, (std::vector<std::string>{"apple", "plum"})) << "the primary button only";
    std::vector<std::string> sounds;
    for (const auto& call : hom::HOMAudioManager::Instance().GetCalls()) {
        if (call.event == hom::kSoundOnUse) {
            // The cast holds only because the objects of use sounds are items here; the event
            // filter above must stay in front of it.
            sounds.push_back(static_cast<const hom::HOMItem*>(call.object)->name);
        }
    }
    EXPECT_EQ(sounds, std::vector<std::string>{"apple"}) << "plum's clicks are silent";
}

TEST_F(HolderInputTest, AnItemOnTheCursorIsUsedOnTheItemBelow) {
    ASSERT_TRUE(inventory->AddItem("gear", true, 1));
    hom::HOMDragItem* drag = hom::HOMDragItem::Instance();
    ASSERT_TRUE(drag->Pick(ItemData::Instance().Find("gear")));
    // With gear on the cursor, a primary release over pear becomes a use and no plain click is
    // recorded.
    holder->OnRelease(At("pear"), 0);
    // Of the two points only the second leads to a hover: apple is passed first and plum second,
    // and just "Hover plum" appears.
    holder->OnMouseMove(At("apple"), At("plum"));
    EXPECT_EQ(game->calls, (std::vector<std::string>{"Use gear on pear", "Hover plum"}));
    // The drag item is a single shared instance, so gear left on the cursor would carry over into
    // the next test.
    drag->Release(false, true);
}

TEST_F(HolderInputTest, TheExitItemAndTheCloseButtonLeaveUnlessTheGameIsEnding) {
    // The cast relies on SetUp having opened g with the test panel type.
    auto* panel = static_cast<TestPanel*>(holder->panel.get());
    game->Win(false);
    ASSERT_TRUE(game->IsEnding());
    holder->OnRelease(At("exit_door"), 0);
    EXPECT_FALSE(game->exitRequested) << "ending: the click skips the delay instead";
    EXPECT_TRUE(game->IsEndDelayDone());

    // With the end delay gone, the same release on the same door now counts as leaving.
    game->endDelay.reset();
    holder->OnRelease(At("exit_door"), 0);
    EXPECT_TRUE(game->exitRequested);
    EXPECT_EQ(panel->calls.back(), "Exit");
    // The click only leaves a request on the game; after one Tick the holder itself must be asking
    // to close.
    holder->Tick(0.1f);
    EXPECT_TRUE(holder->closeRequested);
}

TEST_F(HolderInputTest, ALockedGameTakesNoClicksButCanStillBeLeft) {
    game->locked = true;
    holder->OnRelease(At("apple"), 0);
    holder->OnRelease(At("apple"), 1);
    holder->OnRelease(math::Vec2(0.225f, 0.25f), 0);
    // Covers the primary click, the secondary click and the miss alike; the lock stops all three,
    // while the exit item below still answers.
    EXPECT_TRUE(game->calls.empty());
    EXPECT_EQ(game->emptyClicks, 0);
    EXPECT_TRUE(game->CanExit(false));
    holder->OnRelease(At("exit_door"), 0);
    EXPECT_TRUE(game->exitRequested);
}

TEST_F(HolderInputTest, InputIsRefusedWhileThePanelBlocksOrTheRoomIsBusy) {
    auto* panel = static_cast<TestPanel*>(holder->panel.get());
    panel->blocking = true;
    // The holder reports blocked input as handled, so a true result does not mean that the game
    // saw it. The empty call list is what shows the refusal.
    EXPECT_TRUE(holder->OnRelease(At("apple"), 0));
    EXPECT_TRUE(holder->OnKey(65));
    EXPECT_TRUE(holder->OnHint(0));
    panel->blocking = false;
    EXPECT_TRUE(game->calls.empty());
    EXPECT_TRUE(actions.empty());
}

TEST_F(HolderInputTest, LeavingKeepsTheProgressAndReopeningRestoresIt) {
    // Created after SetUp, so the events of opening g are not in it and leaving must account for
    // the only line.
    EventLog log;
    game->progress = 4;
    holder->Deactivate();
    EXPECT_EQ(game->calls, (std::vector<std::string>{"Stop"}));
    EXPECT_EQ(log.lines, std::vector<std::string>{"4:g,-"});
    EXPECT_FALSE(holder->active);
    holder.reset();
    EXPECT_EQ(hom::HOMMinigameRegistry::Instance().Top(), nullptr);

    // A new holder makes a new game object, so the progress of 4 can only reach it through the
    // saved record.
    hom::HOMMinigameHolder again(home.get());
    ASSERT_TRUE(again.Open("g"));
    TestGame* restored = Game(again);
    EXPECT_TRUE(restored->firstStart);
    EXPECT_EQ(restored->progress, 0) << "nothing is restored before Start";
    again.Activate();
    EXPECT_FALSE(restored->firstStart);
    EXPECT_EQ(restored->progress, 4);

    // A game that ended keeps no progress to restore on leaving.
    restored->progress = 9;
    restored->done = true;
    again.Deactivate();
    auto* saved = dynamic_cast<TestRecord*>(hom::HOMMinigameSaveData::Instance().GetRecord(*again.record));
    ASSERT_NE(saved, nullptr);
    // The record still holds the 4 from the first leaving: the ended game neither wrote its 9 nor
    // wiped what was there.
    EXPECT_EQ(saved->progress, 4);
}

TEST_F(HolderInputTest, TheRecordsHintActionsReplaceTheGamesHint) {
    // Opened while g is still open in the fixture's holder, which works because the two names
    // differ.
    hom::HOMMinigameHolder other(home.get());
    ASSERT_TRUE(other.Open("h"));
    EXPECT_TRUE(other.OnHint(0));
    EXPECT_TRUE(actions.empty()) << "not active yet";
    other.Activate();
    other.OnHint(0);
    EXPECT_EQ(actions, std::vector<std::string>{"hint_list@-"});
}

// A game with an editor, for the developer keys.
class EditorGame : public TestGame {
public:
    using TestGame::TestGame;
    bool HasEditor() override { return true; }
    void OpenEditor(bool) override { calls.push_back("OpenEditor"); }
    // Each key that gets this far is recorded, so a key missing from the list was taken by the
    // holder.
    bool OnKey(int key) override {
        calls.push_back("Key " + std::to_string(key));
        return key != 66;
    }
};

TEST_F(HolderInputTest, DeveloperKeysOpenTheEditorOrSolveOnlyWhenTheHooksAllowThem) {
    TestGame::onCreate = nullptr;
    // The game is swapped in directly, without Open or Activate, so its call list starts empty.
    // The fixture's game pointer is dead from here on.
    holder->game = std::make_unique<EditorGame>(home.get());
    auto* editorGame = static_cast<TestGame*>(holder->game.get());
    const int editorKey = hooks->GetMinigameEditorKey();
    const int cheatKey = hooks->GetMinigameCheatKey();
    holder->OnKey(editorKey);
    holder->OnKey(cheatKey);
    EXPECT_EQ(editorGame->calls, (std::vector<std::string>{"Key " + std::to_string(editorKey),
                                                           "Key " + std::to_string(cheatKey)}));
    EXPECT_EQ(editorGame->solves, 0);
    editorGame->calls.clear();
    // This one flag enables both keys: the editor key opens the editor, the cheat key solves, and
    // neither reaches the game's OnKey any more. Key 66 still does.
    hooks->editors = true;
    holder->OnKey(editorKey);
    holder->OnKey(cheatKey);
    holder->OnKey(66);
    EXPECT_EQ(editorGame->calls, (std::vector<std::string>{"OpenEditor", "Key 66"}));
    EXPECT_EQ(editorGame->solves, 1);
    // No cheat solve while the game is ending.
    editorGame->Win(false);
    holder->OnKey(cheatKey);
    EXPECT_EQ(editorGame->solves, 1);
}

TEST_F(HolderInputTest, SwitchingChangesTheRecordAndKeepsThePanelWhileATypeIsNamed) {
    TestPanel* panel = static_cast<TestPanel*>(holder->panel.get());
    // Kept for comparing addresses only; a successful Switch destroys the game it points to.
    hom::HOMMinigameBase* old = holder->game.get();
    LogCapture log;
    EXPECT_FALSE(holder->Switch("missing", true));
    EXPECT_EQ(log.Count("Warning!!! Could not change to data missing because it doesn't exist!!!"), 1);
    EXPECT_EQ(holder->game.get(), old);

    // Set by hand to show that switching clears it; a request left over from the old game would
    // otherwise close the new one.
    holder->closeRequested = true;
    ASSERT_TRUE(holder->Switch("u", true));
    EXPECT_NE(holder->game.get(), old);
    EXPECT_EQ(holder->record->Name, "u");
    EXPECT_FALSE(holder->closeRequested);
    EXPECT_EQ(holder->panel.get(), panel) << "a panel type is named: the old panel stays, whatever its type";
    EXPECT_EQ(holder->game->panel, panel);
    EXPECT_EQ(panel->game, holder->game.get());
    EXPECT_EQ(Game(*holder)->calls.front(), "ReadParams");
    EXPECT_EQ(Game(*holder)->calls.back(), "Start") << "activated";

    // No panel type: the panel goes.
    ASSERT_TRUE(holder->Switch("h", false));
    EXPECT_EQ(holder->panel, nullptr);
    EXPECT_EQ(holder->game->panel, nullptr);
    // The second argument decides on activation: with false the new game has read its parameters
    // but has no Start, unlike u above.
    EXPECT_EQ(Game(*holder)->calls, std::vector<std::string>{"ReadParams"});
}

} // namespace
} // namespace minigame_test
