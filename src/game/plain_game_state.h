#pragma once
// The plain game's play screen: a framework game state that loads rooms by name from the pool and shows
// the room's messages on a text line. "start_bg" on the main menu enters it in the first room.
#include <string>

#include "hom/rooms/hom_game_state.h"

namespace ui {
class UIWidget;
}
namespace hom {
class HOMRoom;
}
namespace gameflow {
class UIState;
}
namespace tutorial {
struct TutorialInfo;
}

class PlainGameState : public HOMGameState {
public:
    static constexpr const char* kStateName = "game_screen";
    static constexpr const char* kFirstRoom = "rm001";

    explicit PlainGameState(camera::AbstractCamera* camera);

    void LoadRoom(const std::string& roomName) override;
    // The inventory bar of the current profile shows on the play screen while it is entered.
    bool Enter() override;
    bool Exit() override;
    void UpdateHUD(float step, bool flag) override;
    // Opens a mini-game waiting for the play screen once its room is there.
    bool Update(float step) override;
    std::string GetTransitionName() override { return "fade"; }

    // The text line of the play screen, for the tests.
    ui::UIWidget* GetHudLine();
    const std::string& GetShownText() const { return shownText; }

    static constexpr int kInventorySlots = 7;

    // Binds the main menu's start button and the console's room change, inventory and mini-game commands; the
    // state must be registered.
    static void BindStartButton(gameflow::UIState* menu);
    static void RegisterConsoleCommands(struct lua_State* state);
    // Opens the mini-game over the play screen as the console command does, entering the play screen
    // first (in the first room when none is loaded); false when there is no play screen.
    static bool OpenMinigameOnPlayScreen(const std::string& gameName);
    // Shows the step's message in the panel "tutorial" (or "tutorial_over") over the current play screen
    // until its white list lets it close; the step is copied. False without a play screen or panel.
    static bool OpenTutorial(const tutorial::TutorialInfo& step, bool over);
    // Opens the mini-game by name over the room; true when it opened.
    static bool OpenMinigameOver(hom::HOMRoom* room, const std::string& gameName);

private:
    std::string shownText;
    std::string pendingMinigame;
};
