// The game's save store on top of the framework's: its starting save level and the main menu's
// refresh after a profile is picked or changed.
#include <gtest/gtest.h>

#include "foundation/file_test_support.h"
#include "game/morv_game_rms.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"

namespace {

class MenuCountingRMS : public MORVGameRMS {
public:
    using MORVGameRMS::MORVGameRMS;
    int refreshes = 0;

protected:
    void RefreshMainMenu() override { ++refreshes; }
    void ShowPrompt(const std::string&, const std::string&, const std::string&) override {}
};

class PlainState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    bool BeforeEnter() override { return true; }
};

TEST(MORVGameRMSTest, MainMenuIsRefreshedOnlyWhileItIsTheCurrentState) {
    testsupport::LogCapture log;
    testsupport::ScratchDir dir;
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.Reset();
    auto* menu = flow.AddState("MainMenu", new PlainState);
    auto* game = flow.AddState("game_screen", new PlainState);
    ASSERT_TRUE(menu && game);

    MenuCountingRMS store(dir.Path() + "/", "menu.sav");
    EXPECT_EQ(HOMGameRMS::GetSaveLevel(), 2);
    store.Load();
    flow.SwitchState(game);
    store.AddProfile("ann", "english", "");
    EXPECT_EQ(store.refreshes, 0);
    flow.SwitchState(menu);
    store.AddProfile("ben", "english", "");
    store.SelectProfile(0);
    EXPECT_EQ(store.refreshes, 2);
    // A refused pick touches nothing.
    store.header.currentProfile = 5;
    EXPECT_FALSE(store.OnProfileSelected(5));
    EXPECT_EQ(store.refreshes, 2);
    flow.Reset();
    HOMGameRMS::SetSaveLevel(1);
}

} // namespace
