/*
 * Adds the game's prompts and menu updates to the framework's save store. Profile events go to the
 * base class first and then refresh the main menu if it is the current state. Messages go through
 * ShowPrompt, except a failed save at a time when no prompt box could be seen.
 */
#include "game/morv_game_rms.h"

#include "app/game_application.h"
#include "app/window_handler_win32.h"
#include "game/morv_main_menu_state.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"

namespace {
bool MainMenuIsCurrent() {
    return gameflow::GameFlowManager::Instance().GetCurrentStateName() == "MainMenu";
}

// Frames follow in which the player sees a prompt box: the window runs and the box is there.
bool PromptCanBeSeen() {
    // The order matters: each pointer is tested before it is used, and the popup is looked up only
    // while the window is still running.
    const GameApp* app = GameApp::Instance();
    return app && app->windowHandler && !app->windowHandler->quit &&
           gameflow::UIPopupManager::Instance().FindPopup("Prompt");
}
} // namespace

MORVGameRMS::MORVGameRMS(const std::string& saveFolder, const std::string& saveFileName)
    : HOMGameRMS(saveFolder, saveFileName) {
    SetSaveLevel(2);
}

MORVGameRMS::~MORVGameRMS() = default;

void MORVGameRMS::ReportError(int code) {
    // Codes other than these two show nothing here.
    if (code == kErrorBlankName) {
        ShowPrompt("", "BLANK_NAME_TXT", "OK");
    } else if (code == kErrorDuplicateName) {
        ShowPrompt("", "DUPLICATE_NAME_TXT", "OK");
    }
}

bool MORVGameRMS::OnProfileSelected(int index) {
    // A refused selection returns before the refresh, so the menu's widgets are left alone.
    if (!HOMGameRMS::OnProfileSelected(index)) {
        return false;
    }
    if (MainMenuIsCurrent()) {
        RefreshMainMenu();
    }
    return true;
}

void MORVGameRMS::OnProfileChanged(int index) {
    // The base class handles the change first, so the refresh comes after its work.
    HOMGameRMS::OnProfileChanged(index);
    if (MainMenuIsCurrent()) {
        RefreshMainMenu();
    }
}

void MORVGameRMS::ShowSaveFailedMessage(const std::string& caption, const std::string& message) {
    // A save can fail while the game starts or closes, when a queued prompt would have no frame to
    // appear in.
    if (PromptCanBeSeen())
        ShowPrompt(caption, message, "OK_TXT");
    else
        HOMGameRMS::ShowSaveFailedMessage(caption, message);
}

void MORVGameRMS::RefreshMainMenu() {
    // The cast gives null for a current state of another class, and then nothing is refreshed.
    if (auto* menu = dynamic_cast<MORVMainMenuState*>(gameflow::GameFlowManager::Instance().current))
        menu->RefreshProfileWidgets();
}

uint32_t MORVGameRMS::GetVersion() {
    return kVersion;
}
float MORVGameRMS::GetDefaultMusicVolume() {
    return 70.0f;
}
float MORVGameRMS::GetDefaultSoundVolume() {
    return 100.0f;
}

void MORVGameRMS::ShowPrompt(const std::string& title, const std::string& messageKey,
                             const std::string& button) {
    gameflow::UIPopupManager::Instance().ShowPrompt(title, messageKey, button, nullptr, false, false);
}
