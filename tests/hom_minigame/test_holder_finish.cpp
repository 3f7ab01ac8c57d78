// Finishing a mini-game: what a win hands out (completion sound, keywords, rewards into the inventory, the
// completion actions, a save at level 3 and up) and the next game of a chain with its animations; the
// reward and next-game texts, malformed ones included.
#include <gtest/gtest.h>

#include "hom/actions/hom_reward_popup.h"
#include "hom/rooms/hom_popup_manager.h"
#include "minigame_test_support.h"

namespace minigame_test {
namespace {

// Plays a test game through a real holder and checks what Finish leaves behind in the keyword
// store, the inventory, the action list, the event log and the popup queue. Each fixture test
// opens and activates a game through Run, sets its outcome by hand, calls Finish and then reads
// those shared places. Rewards reach the inventory only once the reward popup is flushed. The two
// plain tests at the end need no game: they feed texts straight to the holder's static parsers.
class HolderFinishTest : public MinigameFixture {
protected:
    // A failed Open is reported but does not stop the function, so callers check the returned
    // pointer before they use it. The holder owns the game, which makes the pointer valid only
    // until holder is reset or replaced.
    TestGame* Run(const std::string& name) {
        holder = std::make_unique<hom::HOMMinigameHolder>(home.get());
        EXPECT_TRUE(holder->Open(name));
        holder->Activate();
        return Game(*holder);
    }
    // The holder was built on the fixture's home room. As a member it would otherwise live until
    // the test object is destroyed, which comes after the base TearDown.
    void TearDown() override {
        holder.reset();
        MinigameFixture::TearDown();
    }
    // An item without an inventory entry counts as 0, so tests can ask for rewards that were not
    // given.
    int Count(const std::string& item) const {
        const hom::HOMInventoryEntry* entry = inventory->FindEntry(item);
        return entry ? entry->count : 0;
    }
    std::unique_ptr<hom::HOMMinigameHolder> holder;
};

TEST_F(HolderFinishTest, AWonGameHandsOutItsCompletionAndSavesAtLevelThree) {
    // The reward text mixes all three separators and ends in an empty piece: gear[2] gives 2, bead
    // without a count gives 1, coin[3] gives 3, and the trailing comma adds nothing.
    WriteGames({"Name = 'g', Type = 'test_kind', CompletedKeyword = 'g_done, door_open', "
                "RewardItem = ' gear[2]; bead | coin[3] ,', OnComplete = 'won_list'"});
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        HOMGameRMS::SetSaveLevel(level);
        // Both passes share one inventory, action list and store. Without this clearing, the level
        // 3 checks could pass on what level 2 handed out.
        inventory->Clear();
        actions.clear();
        store->saves = 0;
        store->SetKeywords("!g_done, !door_open", false, nullptr, true);
        EventLog log;
        TestGame* game = Run("g");
        ASSERT_NE(game, nullptr);
        game->won = true;
        // Set after Run because activating a game can restore a stored progress over the current
        // one.
        game->progress = 7;
        // Opening and activating may already have made sounds and events; from here on only those
        // of Finish are counted.
        hom::HOMAudioManager::Instance().ClearCalls();
        log.lines.clear();
        holder->Finish(false, nullptr);
        // The rewards wait in the reward popup; its OK (here all at once) sends them to the inventory.
        EXPECT_TRUE(hom::HOMRewardPopup::Instance().IsShowing());
        hom::HOMRewardPopup::Instance().Flush();

        EXPECT_TRUE(holder->closeRequested);
        EXPECT_EQ(log.lines, std::vector<std::string>{"3:g,-"});
        EXPECT_TRUE(store->TestKeywords("g_done, door_open"));
        EXPECT_EQ(Count("gear"), 2);
        EXPECT_EQ(Count("bead"), 1);
        EXPECT_EQ(Count("coin"), 3);
        EXPECT_EQ(actions, std::vector<std::string>{"won_list@-"});
        // Level 2 expects no save and level 3 exactly one, which pins both sides of the threshold.
        EXPECT_EQ(store->saves, level >= 3 ? 1 : 0);
        bool completionSound = false;
        for (const auto& call : hom::HOMAudioManager::Instance().GetCalls()) {
            // The sound must have been played for this very game; its place among the other calls
            // does not matter.
            completionSound |= call.object == game && call.event == hom::kSoundOnCorrect;
        }
        EXPECT_TRUE(completionSound);
        // The game's state was stored before anything else.
        auto* saved =
            dynamic_cast<TestRecord*>(hom::HOMMinigameSaveData::Instance().GetRecord(*holder->record));
        // The cast gives null for a missing record as well as for one of another type, so this
        // stops the test in both cases.
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->progress, 7);
        EXPECT_FALSE(saved->invalid);
        holder.reset();
    }
}

TEST_F(HolderFinishTest, AGameNeitherWonNorForcedHandsOutNothing) {
    WriteGames({"Name = 'g', Type = 'test_kind', CompletedKeyword = 'g_done', RewardItem = 'gear', "
                "OnComplete = 'won_list', NextGame = 'h'",
                "Name = 'h', Type = 'test_kind'"});
    HOMGameRMS::SetSaveLevel(3);
    TestGame* game = Run("g");
    ASSERT_NE(game, nullptr);
    store->saves = 0;
    holder->Finish(false, nullptr);
    EXPECT_TRUE(holder->closeRequested);
    EXPECT_FALSE(store->TestKeywords("g_done"));
    EXPECT_EQ(Count("gear"), 0);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(store->saves, 0);
    // The record h exists and could open, so the empty queue is due to the missing win and not to
    // a bad name.
    EXPECT_EQ(hom::HOMPopupManager::Instance().GetQueuedCount(), 0u);

    // Forced, with another record's completion data in place of its own.
    holder->Finish(true, MinigameData::Instance().Find("h"));
    // The record h names no keyword and no reward, so even a forced finish must leave those of g
    // alone. The single save below shows that the forced call did go through.
    EXPECT_FALSE(store->TestKeywords("g_done"));
    EXPECT_EQ(Count("gear"), 0);
    EXPECT_EQ(store->saves, 1);
}

// The args field is the bracket's text exactly as the game receives it, while the animation names
// are trimmed: " h [ a ; b ]" passes " a ; b " but yields "a" and "b". A single name serves for
// both animations.
struct NextCase {
    const char* next;
    const char* args;
    const char* openAnim;
    const char* closeAnim;
};

TEST_F(HolderFinishTest, TheNextGameOpensWithTheAnimationsItsTextNames) {
    const NextCase cases[] = {
        {"h[zoom_in,zoom_out]", "zoom_in,zoom_out", "zoom_in", "zoom_out"},
        {"h[fade]", "fade", "fade", "fade"},
        {"h", "", "", ""},
        {" h [ a ; b ]", " a ; b ", "a", "b"},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.next);
        WriteGames({std::string("Name = 'g', Type = 'test_kind', NextGame = '") + c.next + "'",
                    "Name = 'h', Type = 'test_kind'"});
        hom::HOMPopupManager::ResetForTests();
        EventLog log;
        TestGame* game = Run("g");
        ASSERT_NE(game, nullptr);
        game->won = true;
        log.lines.clear();
        holder->Finish(false, nullptr);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"3:g,-", "5:h,g"}));
        // The game was asked first; the next game then opened above it.
        ASSERT_GE(game->calls.size(), 2u);
        // ChildOpened is the last call, so the question to the game is the one before it. For
        // plain "h" the expected text ends in a space, because the arguments are empty.
        EXPECT_EQ(game->calls[game->calls.size() - 2], std::string("HandleNextGame h ") + c.args);
        EXPECT_EQ(game->calls.back(), "ChildOpened");
        EXPECT_EQ(hom::HOMPopupManager::Instance().GetQueuedCount(), 1u);
        hom::HOMMinigameBase* next = hom::HOMMinigameRegistry::Instance().Top();
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next->holder, nullptr);
        EXPECT_EQ(next->record->Name, "h");
        EXPECT_EQ(next->holder->openAnim, c.openAnim);
        // The opening animation belongs to the new game's holder, the closing one to the holder
        // that is finishing.
        EXPECT_EQ(holder->closeAnim, c.closeAnim);
        hom::HOMPopupManager::ResetForTests();
        holder.reset();
    }
}

TEST_F(HolderFinishTest, ANextGameThatCannotOpenIsReportedAndAGameMayOpenItItself) {
    // The first text is malformed, the second is well formed but names no record, and the third
    // could open but is left to the game itself.
    WriteGames({"Name = 'g', Type = 'test_kind', NextGame = 'n[open'",
                "Name = 'missing_next', Type = 'test_kind', "
                "NextGame = 'nothing'",
                "Name = 'self', Type = 'test_kind', NextGame = 'g[x]'"});
    for (const char* name : {"g", "missing_next"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        TestGame* game = Run(name);
        ASSERT_NE(game, nullptr);
        game->won = true;
        holder->Finish(false, nullptr);
        const std::string next = holder->record->NextGame;
        // The message quotes the whole NextGame text, brackets included, as in "n[open".
        EXPECT_EQ(log.Count("Could not continue to NextGame " + next + " !!!"), 1);
        EXPECT_EQ(hom::HOMPopupManager::Instance().GetQueuedCount(), 0u);
        EXPECT_EQ(hom::HOMMinigameRegistry::Instance().GetStack().size(), 1u) << "the failed overlay is gone";
        holder.reset();
    }
    TestGame* game = Run("self");
    ASSERT_NE(game, nullptr);
    game->won = true;
    // The game now claims the next game for itself, so no ChildOpened follows and no overlay is
    // queued.
    game->handlesNextGame = true;
    holder->Finish(false, nullptr);
    EXPECT_EQ(game->calls.back(), "HandleNextGame g x");
    EXPECT_EQ(hom::HOMPopupManager::Instance().GetQueuedCount(), 0u);
}

// A text that is not well formed can still yield rewards: "b[x]" is reported yet gives one b, and
// in "c[2]x, d" only the piece c is lost.
struct RewardCase {
    const char* text;
    std::vector<std::pair<std::string, int>> rewards;
    bool wellFormed;
};

TEST(RewardTextTest, PiecesAreNamesWithOptionalCountsAndBadPiecesAreReported) {
    const RewardCase cases[] = {
        {"a, b[3]", {{"a", 1}, {"b", 3}}, true},
        {"a;b|c", {{"a", 1}, {"b", 1}, {"c", 1}}, true},
        {" , ;| ", {}, true},
        {"", {}, true},
        {"a[]", {{"a", 1}}, true},
        {"a[ 2 ]", {{"a", 2}}, true},
        {"a,[", {{"a", 1}}, false},
        {"b[x]", {{"b", 1}}, false},
        {"b[0]", {{"b", 1}}, false},
        {"b[-2]", {{"b", 1}}, false},
        {"[3]", {}, false},
        {"c[3", {}, false},
        {"c]", {}, false},
        {"c[2]x, d", {{"d", 1}}, false},
    };
    for (const RewardCase& c : cases) {
        std::vector<hom::HOMRewardSpec> rewards;
        EXPECT_EQ(hom::HOMMinigameHolder::ParseRewards(c.text, rewards), c.wellFormed) << c.text;
        // Turned into pairs so that one comparison covers names, counts and order.
        std::vector<std::pair<std::string, int>> got;
        for (const auto& reward : rewards) {
            got.emplace_back(reward.name, reward.count);
        }
        EXPECT_EQ(got, c.rewards) << c.text;
    }
}

struct NextTextCase {
    const char* text;
    const char* name;
    const char* args;
    bool wellFormed;
};

TEST(NextGameTextTest, TheNameAndTheBracketedArgumentsAreSplitAndBadTextsReported) {
    const NextTextCase cases[] = {
        {"game", "game", "", true},       {"game[open,close]", "game", "open,close", true},
        {" game [x]", "game", "x", true}, {"game[]", "game", "", true},
        {"n[open", "", "", false},        {"n]", "", "", false},
        {"[a]", "", "a", false},          {"n[a]b", "", "", false},
    };
    for (const NextTextCase& c : cases) {
        std::string name;
        std::string args;
        EXPECT_EQ(hom::HOMMinigameHolder::ParseNextGame(c.text, name, args), c.wellFormed) << c.text;
        // The outputs are compared for good texts only, so name and args in the failing rows are
        // not checked.
        if (c.wellFormed) {
            EXPECT_EQ(name, c.name) << c.text;
            EXPECT_EQ(args, c.args) << c.text;
        }
    }
}

} // namespace
} // namespace minigame_test
