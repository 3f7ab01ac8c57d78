// Opening a mini-game by name through the holder: the refusals (missing record, open already, completed,
// a room or kind that cannot be made) leave nothing open; a game of its own room borrows it from the pool.
#include <gtest/gtest.h>

#include "hom/rooms/hom_room_pool.h"
#include "minigame_test_support.h"

namespace minigame_test {
namespace {

class HolderOpenTest : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        WriteGames(
            {"Name = 'g', Type = 'test_kind', CompletionKeyword = 'g_done', CompletedMessage = 'G_DONE_TXT'",
             "Name = 'far', Type = 'test_kind', Room = 'nowhere'",
             "Name = 'odd', Type = 'no_such_kind', Room = 'closeup'",
             "Name = 'near', Type = 'test_kind', Room = 'closeup', TriggerItem = 'none_here'",
             "Name = 'same', Type = 'test_kind', Room = 'HOME', TriggerItem = 'lever', ExitItem = "
             "'Exit_Door'"});
    }
};

struct RefusalCase {
    const char* name;
    const char* game;
    const char* logPiece;
};

TEST_F(HolderOpenTest, RefusedGamesLeaveNothingOpen) {
    const RefusalCase cases[] = {
        {"empty name", "", ""},
        {"missing record", "missing", "Could not find minigame data missing !!!"},
        {"room that does not load", "far", "Could not load room for minigame far !!!"},
        {"unregistered kind", "odd", "Could not create minigame type no_such_kind !!!"},
    };
    for (const RefusalCase& c : cases) {
        LogCapture log;
        hom::HOMMinigameHolder holder(home.get());
        EXPECT_FALSE(holder.Open(c.game)) << c.name;
        if (*c.logPiece) {
            EXPECT_EQ(log.Count(c.logPiece), 1) << c.name;
        }
        EXPECT_EQ(holder.game, nullptr) << c.name;
        EXPECT_EQ(holder.room, nullptr) << c.name;
        EXPECT_EQ(hom::HOMRoomPool::Instance().GetHeldCount(), 0) << c.name << ": the room went back";
        EXPECT_EQ(hom::HOMMinigameRegistry::Instance().Top(), nullptr) << c.name;
    }
}

TEST_F(HolderOpenTest, AGameOpenAlreadyIsRefused) {
    hom::HOMMinigameHolder first(home.get());
    ASSERT_TRUE(first.Open("g"));
    LogCapture log;
    hom::HOMMinigameHolder second(home.get());
    EXPECT_FALSE(second.Open("G"));
    EXPECT_EQ(log.Count("Minigame g is already open!!!"), 1);
    EXPECT_EQ(hom::HOMMinigameRegistry::Instance().GetStack().size(), 1u);
}

TEST_F(HolderOpenTest, ACompletedGameIsRefusedUnlessCompletionIsIgnored) {
    store->SetKeywords("g_done", false, nullptr, true);
    {
        LogCapture log;
        hom::HOMMinigameHolder holder(home.get());
        EXPECT_FALSE(holder.Open("g"));
        EXPECT_EQ(log.Count("Not opening minigame g because it was already completed."), 1);
        EXPECT_EQ(home->messages, std::vector<std::string>{"G_DONE_TXT"});
        EXPECT_FLOAT_EQ(home->lastSeconds, 4.0f);
    }
    hom::HOMMinigameOverlay overlay(home.get(), true);
    EXPECT_TRUE(overlay.Open("g", false));
    EXPECT_NE(overlay.holder->game, nullptr);
}

TEST_F(HolderOpenTest, AGameOfItsOwnRoomBorrowsItFromThePoolAndGivesItBack) {
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    {
        hom::HOMMinigameHolder holder(home.get());
        ASSERT_TRUE(holder.Open("near"));
        ASSERT_NE(holder.room, nullptr);
        EXPECT_NE(holder.room, home.get());
        EXPECT_EQ(holder.room->GetName(), "closeup");
        EXPECT_EQ(holder.room->linkedRoom, home.get());
        EXPECT_EQ(holder.game->room, holder.room);
        EXPECT_EQ(holder.triggerItem, nullptr) << "a trigger the room lacks is none";
        EXPECT_EQ(pool.GetHeldCount(), 1);
    }
    EXPECT_EQ(pool.GetHeldCount(), 0);

    // The home room's name in any case plays in the home room; its items are found by name.
    hom::HOMMinigameHolder holder(home.get());
    ASSERT_TRUE(holder.Open("same"));
    EXPECT_EQ(holder.room, home.get());
    EXPECT_EQ(holder.triggerItem, Item("lever"));
    EXPECT_EQ(holder.exitItem, Item("exit_door"));
    EXPECT_EQ(pool.GetHeldCount(), 0);
}

TEST_F(HolderOpenTest, ThePanelIsMadeByTypeAndLinkedBothWays) {
    WriteGames({"Name = 'p', Type = 'test_kind', UIType = 'TEST_PANEL'",
                "Name = 'q', Type = 'test_kind', UIType = 'nope'", "Name = 'r', Type = 'test_kind'"});
    hom::HOMMinigameHolder holder(home.get());
    ASSERT_TRUE(holder.Open("p"));
    auto* panel = dynamic_cast<TestPanel*>(holder.panel.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->typeName, "TEST_PANEL");
    EXPECT_EQ(panel->calls, std::vector<std::string>{"Init"});
    EXPECT_EQ(panel->game, holder.game.get());
    EXPECT_EQ(panel->holder, &holder);
    EXPECT_EQ(holder.game->panel, panel);

    // An unknown panel type or none: the game opens without a panel.
    for (const char* name : {"q", "r"}) {
        hom::HOMMinigameHolder other(home.get());
        EXPECT_TRUE(other.Open(name)) << name;
        EXPECT_EQ(other.panel, nullptr) << name;
        EXPECT_EQ(other.game->panel, nullptr) << name;
    }
}

// A holder let go while its game shows (its overlay dropped without a close) hides the panel before the
// panel and the game go: the panel's button widgets outlive both and would still call into them.
TEST_F(HolderOpenTest, AHolderLetGoWhileShowingHidesItsPanelFirst) {
    WriteGames({"Name = 'p', Type = 'test_kind', UIType = 'TEST_PANEL'"});
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        std::vector<std::string> journal;
        {
            hom::HOMMinigameHolder holder(home.get());
            ASSERT_TRUE(holder.Open("p"));
            auto* panel = dynamic_cast<TestPanel*>(holder.panel.get());
            ASSERT_NE(panel, nullptr);
            panel->journal = &journal;
            holder.Activate();
            if (closed)
                holder.Deactivate();
        }
        // Hidden once, before it goes, whether or not the holder was closed first.
        EXPECT_EQ(journal, (std::vector<std::string>{"Show", "Hide", "Deleted"}));
    }
}

} // namespace
} // namespace minigame_test
