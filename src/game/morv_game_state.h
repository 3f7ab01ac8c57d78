#pragma once
// The game screen "game_screen": the framework's game state with the game's room loading, the play-time
// clock, the exit tooltip naming the room behind an exit, the description of an item taken on the cursor,
// the tutorial's start in a profile's first room, the pause menu on Escape, the focus-loss cover and the
// developer keys.
#include <string>

#include "hom/rooms/hom_game_state.h"

struct ItemInfo;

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
    void OnFocusLost() override;

    // Writes the keywords now set, as the developer key K does.
    void LogKeywords();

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
};
