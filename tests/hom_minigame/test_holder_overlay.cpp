// The mini-game overlay in the popup and overlay manager: queued, opened (the holder activated and the
// overlay named after its game), played to its end, closed and deleted with its game. The console's
// command opens a game by name; a game's progress outlives a restart of the save store.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "game/morv_game_state.h"
#include "hom/rooms/hom_popup_manager.h"
#include "minigame_test_support.h"

namespace minigame_test {
namespace {

// Takes overlays through the popup manager, from queueing over a few updates to their removal, and
// reaches the same opening path through a Lua command. The last test swaps the save store for a
// fresh one to show that progress comes back from disk. All three share the record g, whose close
// action makes the end of an overlay visible in the action list.
class OverlayTest : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        WriteGames({"Name = 'g', Type = 'test_kind', StartAnim = '', OnClose = 'bye'"});
    }
};

TEST_F(OverlayTest, AQueuedOverlayOpensPlaysToItsEndAndGoesWithItsGame) {
    // Static because the creation hook has no capture; cleared first so that an earlier value
    // cannot pass for a new game. It dangles once the overlay is gone.
    static TestGame* made = nullptr;
    made = nullptr;
    TestGame::onCreate = [](TestGame* game) {
        made = game;
        // The game answers "not done" once and then "done", so the overlay can be examined while
        // open before it ends.
        game->doneAnswers = {false, true};
    };
    EventLog log;
    auto overlay = std::make_unique<hom::HOMMinigameOverlay>(home.get(), false);
    EXPECT_EQ(overlay->GetName(), "minigame_generic");
    EXPECT_EQ(overlay->GetType(), hom::HOMOverlay::kTypeMinigame);
    ASSERT_TRUE(overlay->Open("g", false));
    ASSERT_NE(made, nullptr);
    hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
    // The manager takes ownership through release(), so the local pointer is null from here on.
    popups.QueueOverlay(overlay.release(), true, std::string(), std::string());
    popups.Update(0.1f);
    ASSERT_EQ(popups.GetEntries().size(), 1u);
    EXPECT_NE(popups.FindOverlay("g", hom::HOMOverlay::kTypeMinigame, nullptr), nullptr)
        << "the overlay took its game's name";
    EXPECT_EQ(log.lines.front(), "0:g,-");
    EXPECT_TRUE(popups.IsSceneVisible()) << "the game's items do not cover the screen";
    made->coversScreen = true;
    EXPECT_FALSE(popups.IsSceneVisible());
    made->coversScreen = false;

    // The limit of five updates turns a game that does not end into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 5 && !popups.GetEntries().empty(); ++i) {
        popups.Update(0.1f);
    }
    EXPECT_TRUE(popups.GetEntries().empty()) << "closed and dropped";
    EXPECT_EQ(popups.GetRetiredCount(), 0u);
    EXPECT_EQ(hom::HOMMinigameRegistry::Instance().Top(), nullptr);
    // Finishing (3) must come before leaving (4), and each event must appear exactly once.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"0:g,-", "3:g,-", "4:g,-", "7:g,-"}));
    EXPECT_EQ(actions, std::vector<std::string>{"bye@-"});
}

TEST_F(OverlayTest, TheConsoleOpensAGameByNameOverTheCurrentRoom) {
    rooms_test::TestState state;
    state.SetRoom(home.get());
    state.Enter();
    lua_State* lua = luaL_newstate();
    MORVGameState::RegisterConsoleCommands(lua);
    // The result is read from the top of the Lua stack, which is then emptied for the next call.
    // After a script error the top holds the message, which would read as true; the check on the
    // first line reports that case.
    auto run = [lua](const char* text) {
        EXPECT_EQ(luaL_dostring(lua, text), 0) << text;
        const bool result = lua_toboolean(lua, -1) != 0;
        lua_settop(lua, 0);
        return result;
    };
    EXPECT_FALSE(run("return Engine.OpenMinigame('missing')"));
    EXPECT_TRUE(run("return Engine.OpenMinigame('g')"));
    EXPECT_FALSE(run("return Engine.OpenMinigame('g')")) << "open already";
    EXPECT_EQ(hom::HOMPopupManager::Instance().GetQueuedCount(), 1u);
    lua_close(lua);
    // The queued overlay was opened over the home room, so it goes before the state gives up the
    // room.
    hom::HOMPopupManager::ResetForTests();
    state.SetRoom(nullptr);
    state.Exit();
}

TEST_F(OverlayTest, ProgressLeftInAGameOutlivesARestart) {
    {
        hom::HOMMinigameHolder holder(home.get());
        ASSERT_TRUE(holder.Open("g"));
        holder.Activate();
        Game(holder)->progress = 6;
        holder.Deactivate();
    }
    ASSERT_TRUE(store->Save());
    // The global pointer is cleared before the store is destroyed, so nothing can reach a dead
    // store through it.
    GameRMS::SetInstance(nullptr);
    store.reset();
    // Drops the records held in memory, so the 6 checked below must come from the file. The test
    // kind is registered again before the new store loads.
    hom::HOMMinigameSaveData::ResetForTests();
    hom::HOMMinigameSaveData::Instance().Register(kTestKind, &TestRecord::Make, &TestRecord::Read,
                                                  &TestRecord::Write, true);
    store = std::make_unique<CountingRMS>((folder / "save").string() + "/", "m.sav");
    store->Load();
    GameRMS::SetInstance(store.get());

    hom::HOMMinigameHolder holder(home.get());
    ASSERT_TRUE(holder.Open("g"));
    holder.Activate();
    EXPECT_EQ(Game(holder)->progress, 6);
    EXPECT_FALSE(Game(holder)->firstStart);
}

} // namespace
} // namespace minigame_test
