#include "game/morv_game_rms.h"

#include "gameflow/ui_popup.h"

MORVGameRMS::MORVGameRMS(const std::string& saveFolder, const std::string& saveFileName)
    : HOMGameRMS(saveFolder, saveFileName) {}

MORVGameRMS::~MORVGameRMS() = default;

void MORVGameRMS::ReportError(int code) {
    if (code == kErrorBlankName) {
        ShowPrompt("", "BLANK_NAME_TXT", "OK");
    } else if (code == kErrorDuplicateName) {
        ShowPrompt("", "DUPLICATE_NAME_TXT", "OK");
    }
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
