#pragma once
// The game screen "game_screen": the framework's game state with the game's room loading, the play-time
// clock, the exit tooltip naming the room behind an exit, the description of an item taken on the cursor,
// the tutorial's start in a profile's first room, the pause menu on Escape, the focus-loss cover and the
// developer keys.
#include <string>

#include "hom/rooms/hom_game_state.h"

struct ItemInfo;
struct lua_State;

namespace hom {
class HOMItem;
}

namespace tutorial {
struct TutorialInfo;
}

namespace ui {
class UIWidget;
}

class MORVGameState : public HOMGameState {
public:
    static constexpr const char* kStateName = "game_screen";
    static constexpr const char* kPanelFile = "ui/game_screen.ui";
    // Per-profile integers of the save store.
    static constexpr int kTutorialStarted = 3;
    static constexpr int kPlaySeconds = 21;
    static constexpr int kFirstRoomReached = 23;
    static constexpr int kBonusStarted = 26;
    // The bonus chapter's first room.
    static constexpr const char* kBonusRoom = "rm048";

    explicit MORVGameState(camera::AbstractCamera* camera, const std::string& panelFile = kPanelFile);

    bool Enter() override;
    bool Exit() override;
    bool Update(float step) override;
    void LoadRoom(const std::string& name) override;
    // False when the room does not load; the fresh room stays current.
    bool LoadRoomNamed(const std::string& name);
    std::string GetTransitionName() override { return "fade"; }
    void UpdateHUD(float step, bool flag) override;
    virtual bool IsInputAllowed();

    void OnRelease(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnKeyDown(const input::KeyState& key) override;
    void OnWheel(int direction, const math::Vec2& pos) override;
    void OnFocusLost() override;
    // Two held things that make a thing of the story now come first, outside a close-up: they are rung in
    // the bar with the line of what they make. Else the framework's order: overlays, the room, global.
    bool ShowHint(int mode) override;
    // The framework's global hint; one whose step lies in another room also flies to the exit toward it,
    // and one done by bringing a held thing says to bring it.
    bool ShowGlobalHint(int mode) override;

    // The room next to `from` on the shortest way through the rooms' exits to `to`; empty when there is
    // none or they are the same room.
    static std::string NextRoomToward(const std::string& from, const std::string& to);
    // The room's shown exit on the way to the target room; none when there is no way or it is the room.
    static hom::HOMItem* ExitToward(hom::HOMRoom* room, const std::string& target);

    // Writes the keywords now set, as the developer key K does.
    void LogKeywords();

    // The console's room change, inventory, mini-game, help and tutorial commands.
    static void RegisterConsoleCommands(struct lua_State* state);
    // Opens the mini-game over the game screen as the console command does, entering the screen first (in
    // the first room when none is loaded); false when there is no game screen.
    static bool OpenMinigameOnPlayScreen(const std::string& gameName);
    // Shows the step's message in the panel "tutorial" (or "tutorial_over") over the current screen until
    // its white list lets it close; the step is copied. False without a game screen or panel.
    static bool OpenTutorial(const tutorial::TutorialInfo& step, bool over);
    // Opens the mini-game by name over the room; true when it opened.
    static bool OpenMinigameOver(hom::HOMRoom* room, const std::string& gameName);

    ui::UIWidget* GetRoomNameLabel() const { return roomName; }
    bool IsTutorialStartPending() const { return tutorialStartPending; }

private:
    void BindWidgets();
    void UpdateExitTooltip();
    void UpdatePickupMessage();
    bool HandleDeveloperKey(int key);

    const ItemInfo* lastCarried = nullptr;
    bool widgetsBound = false;
    bool tutorialStartPending = false;
    bool tutorialHandled = false;
    bool firstRoom = false;
    bool entered = false;
    ui::UIWidget* roomName = nullptr;
    int lastCountedSecond = 0;
    std::string pendingMinigame;
};
