#pragma once
// The main menu: starts or continues the main story and the bonus chapter by the profile's progress,
// shows the profile's name, wires the settings sliders and the new-profile name box, plays the menu
// music.
#include <string>

#include "hom/rooms/hom_game_state.h"

namespace ui {
class UIWidget;
}

class MORVMainMenuState : public HOMGameState {
public:
    static constexpr const char* kStateName = "MainMenu";
    static constexpr const char* kPanelFile = "ui/main_menu.ui";
    static constexpr const char* kStartRoom = "rm001";
    static constexpr const char* kBonusRoom = "rm048";
    // Profile integers of the game's progress.
    static constexpr int kGamesStarted = 0;
    static constexpr int kStoryCompleted = 24;
    static constexpr int kBonusCompleted = 25;
    static constexpr int kBonusStarted = 26;
    // The start button's label once the story is done: grey alone would not say why.
    static constexpr const char* kStoryDoneText = "STORY_DONE_TXT";

    explicit MORVMainMenuState(camera::AbstractCamera* camera);

    bool Enter() override;
    bool Exit() override;
    // The menu loads no room.
    void LoadRoom(const std::string&) override {}
    void UpdateHUD(float step, bool flag) override;
    // The framework's developer keys are off in the menu.
    void OnKeyDown(const input::KeyState&) override {}

    void RefreshProfileWidgets();
    // The start and bonus buttons' colours and activity by the profile's progress.
    void RefreshButtons();
    void StartGame();

    static void OnNewGame(void* object, int event, ui::UIWidget* widget);
    static void OnBonusChapter(void* object, int event, ui::UIWidget* widget);

    ui::UIWidget* profileButton = nullptr;
    ui::UIWidget* bonusButton = nullptr;
    ui::UIWidget* startButton = nullptr;
    // The start button's label as its panel gave it.
    std::string startLabel;
    bool startPending = false;

private:
    // The game screen fades in with the room requested; false without a game screen.
    bool EnterGame(const std::string& roomName);
};
